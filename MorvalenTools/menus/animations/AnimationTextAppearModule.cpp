/*
 * Reveals text by raising its visible character limit. AddToInstance stores the text component,
 * its original limit and its countable length in the instance; UpdateCallback turns the ratio into
 * a limit, and RestoreToInitialState puts the original back. The three share these values by key,
 * so names and value types must match.
 */
#include "MorvalenTools/menus/animations/AnimationTextAppearModule.h"

#include "MorvalenTools/menus/animations/AnimationInstance.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"

namespace MorvalenTools::Menus::Animations {

TF_REGISTER_TYPE(AnimationTextAppearModule, "AnimationTextAppearModule",
                 "MorvalenTools.Menus.Animations.AnimationTextAppearModule");

void AnimationTextAppearModule::AddToInstance(AnimationInstance& instance) {
    tf::Text* text = instance.Rt()->gameObject()->GetComponent<tf::Text>();
    // With no text component nothing is stored; the other two methods then fail their lookup and
    // do nothing.
    if (!text) return;
    instance.InitialState().TryAddValue("Text", tf::Ref<tf::Text>(text));
    instance.InitialState().TryAddValue("MaxCharacter", text->maxVisibleCharacters());
    // The length counts what the reader sees: markup tags and blanks left out.
    std::u32string decoded;
    tf::DecodeUtf8(text->text(), decoded);
    std::vector<tf::MarkupChar> chars;
    tf::TextMarkup::Parse(decoded, tf::TextStyle{}, nullptr, chars, text->richText);
    int length = 0;
    // The comparison adds 1 or 0. With rich text on, "Hi <b>you</b>" counts 5. The count is taken
    // once, so it doesn't follow text changed during the run.
    for (const tf::MarkupChar& c : chars) length += c.codepoint != U' ' && c.codepoint != U'\n' && c.codepoint != U'\t';
    instance.InitialState().TryAddValue("Length", length);
}

void AnimationTextAppearModule::UpdateCallback(AnimationInstance& instance, float ratio) {
    tf::Ref<tf::Text> text;
    // The second test covers a text component destroyed since the start.
    if (!instance.InitialState().TryGetValue("Text", text) || !text) return;
    int length = 0;
    instance.InitialState().TryGetValue("Length", length);
    const float r = _reversed ? 1 - ratio : ratio;
    // Rounds up, so the first character shows as soon as r exceeds 0: length 5 at r 0.5 gives 3.
    // Reversed, ratio 0.9 still leaves one character.
    text->SetMaxVisibleCharacters(static_cast<int>(std::ceil(r * static_cast<float>(length))));
}

void AnimationTextAppearModule::RestoreToInitialState(AnimationInstance& instance) {
    tf::Ref<tf::Text> text;
    int max = 0;
    if (instance.InitialState().TryGetValue("Text", text) && text && instance.InitialState().TryGetValue("MaxCharacter", max))
        text->SetMaxVisibleCharacters(max);
}

}  // namespace MorvalenTools::Menus::Animations
