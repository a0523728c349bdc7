/*
 * Runs the full-screen curtain by passing each close or open to the child that matches _mode, and
 * gets control back in Closed or Opened when that child's animation ends. Its own canvas group is
 * switched rather than faded: on from the start of a close until an open has finished, so input
 * stays blocked during both animations. Callers' callbacks are stored here, called once, and
 * followed by the public event.
 */
#include "MorvalenTools/menus/transitions/Transitioner.h"

#include "MorvalenTools/MenuManager/MenuManager.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"

namespace MorvalenTools::Menus::Transitions {

TF_REGISTER_TYPE(Transitioner, "Transitioner", "MorvalenTools.Menus.Transitions.Transitioner");

Transitioner::~Transitioner() {
    // A later Transitioner may have taken over the static pointer in Awake; only the current
    // holder clears it.
    if (instance_ == this) instance_ = nullptr;
}

UiFader* Transitioner::Fader() {
    // Looked up on first use and again if the cached reference has gone empty.
    if (!m_fader) m_fader = GetComponentInChildren<UiFader>(true);
    return m_fader.get();
}

UiSizeAnimator* Transitioner::SizeAnimator() {
    if (!m_sizeAnimator) m_sizeAnimator = GetComponentInChildren<UiSizeAnimator>(true);
    return m_sizeAnimator.get();
}

tf::CanvasGroup* Transitioner::CanvasGroup() {
    if (!m_canvasGroup) m_canvasGroup = GetComponent<tf::CanvasGroup>();
    return m_canvasGroup.get();
}

void Transitioner::Awake() {
    instance_ = this;
    tf::DontDestroyOnLoad(gameObject());
    // The authored settings, applied as the editor would when they change.
    if (UiFader* f = Fader()) f->Setup(_color, _closeDuration, _openDuration);
    if (UiSizeAnimator* s = SizeAnimator()) s->Setup(_sprite.asset(), _color, _closeDuration, _openDuration);
    if (!_startClosed) _autoOpenAtStart = false;
    ShowModeChild();
}

void Transitioner::Start() { StartCoroutine(StartRoutine()); }

// The shut state is set before the first wait, so the scene is covered during INIT_DELAY.
// CloseInstantly reports nothing back, so this initial close raises no OnClosed and hides no
// menus.
tf::Routine Transitioner::StartRoutine() {
    if (_startClosed) {
        Block(true);
        if (_mode == EMode::SpriteMask) {
            if (UiSizeAnimator* s = SizeAnimator()) s->CloseInstantly();
        } else if (UiFader* f = Fader()) {
            f->CloseInstantly();
        }
    }
    co_await tf::Wait::Seconds(INIT_DELAY);
    if (_startClosed && _autoOpenAtStart) Open(nullptr);
}

void Transitioner::Block(bool closed) {
    if (tf::CanvasGroup* g = CanvasGroup()) {
        g->alpha = closed ? 1.f : 0.f;
        g->blocksRaycasts = closed;
    }
}

void Transitioner::ShowModeChild() {
    if (UiFader* f = Fader()) f->gameObject()->SetActive(_mode == EMode::ColorFade);
    if (UiSizeAnimator* s = SizeAnimator()) s->gameObject()->SetActive(_mode == EMode::SpriteMask);
}

// A callback still pending from an earlier Close is replaced without being called.
void Transitioner::Close(std::function<void()> onEnd) {
    Block(true);
    ShowModeChild();
    _onClosed = std::move(onEnd);
    if (_mode == EMode::SpriteMask) {
        if (UiSizeAnimator* s = SizeAnimator()) s->Close(_closeCurve, [this] { Closed(); });
    } else if (UiFader* f = Fader()) {
        f->Close(_closeCurve, [this] { Closed(); });
    }
}

void Transitioner::Open(std::function<void()> onEnd) {
    tf::Log::Info("Transition open");
    // Needed before the child's Open: the child deactivates itself after opening and its Open does
    // not reactivate it.
    ShowModeChild();
    _onOpened = std::move(onEnd);
    if (_mode == EMode::SpriteMask) {
        if (UiSizeAnimator* s = SizeAnimator()) s->Open(_openCurve, [this] { Opened(); });
    } else if (UiFader* f = Fader()) {
        f->Open(_openCurve, [this] { Opened(); });
    }
}

void Transitioner::Closed() {
    if (_onClosed) {
        // Moved out and cleared before the call, so a callback that calls Close again can store a
        // new one without it being wiped afterwards.
        std::function<void()> cb = std::move(_onClosed);
        _onClosed = nullptr;
        cb();
    }
    OnClosed.Invoke();
    if (_hideAllMenusOnClosed && MenuManager::Exists()) MenuManager::Instance()->HideAllMenusImmediately();
}

void Transitioner::Opened() {
    // Unblocks before the callback: if that calls Close, the new block must stay in force.
    Block(false);
    if (_onOpened) {
        std::function<void()> cb = std::move(_onOpened);
        _onOpened = nullptr;
        cb();
    }
    OnOpened.Invoke();
}

}  // namespace MorvalenTools::Menus::Transitions
