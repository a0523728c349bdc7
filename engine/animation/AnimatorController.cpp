/*
 * Turns a controller's authored definitions (parameters, layers, states, transitions) into tables
 * that refer to each other by index and name hash. Loading runs Compile, which works in a fixed
 * order: lists are cut to size, parameters come first because states and conditions look them up,
 * and a layer's states come before its transitions. The conditions of all layers share one array,
 * and each transition holds its first index and count in it. A bad entry doesn't stop the compile:
 * it adds a text to problems_, gets a fallback or is dropped, and OnLoaded reports the texts
 * together at the end.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentProblems.h"
#include "engine/assets/Prefab.h"
#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(AnimatorController, "AnimatorController");

// Scans the parameters accepted so far, which lets Compile use it both to spot duplicates and to
// resolve names. The index returned is what states and conditions store, so the order of
// parameters_ must not change afterwards.
int AnimatorController::FindParameter(int hash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].hash == hash) return static_cast<int>(i);
    return -1;
}

void AnimatorController::OnLoaded() {
    std::string file = AssetDatabase::FileOf(assetPath());
    Compile(file.empty() ? assetPath() : file);
    if (!problems_.empty()) ContentProblems::Report(file.empty() ? assetPath() : file, problems_);
}

void AnimatorController::Compile(const std::string& file) {
    (void)file;
    // All four are cleared together, since transitions hold indices into conditions_, and states
    // and conditions hold indices into parameters_.
    parameters_.clear();
    layers_.clear();
    conditions_.clear();
    problems_.clear();
    auto problem = [&](std::string text) { problems_.push_back(std::move(text)); };
    // Compiling looks states up by name, so its cost grows with the square of the lists: a controller
    // past these sizes is cut to them, with a problem for each list that was.
    auto cut = [&](auto& list, std::size_t most, const std::string& where) {
        if (list.size() <= most) return;
        problem(where + ": " + std::to_string(list.size()) + " entries; at most " + std::to_string(most) + " are read");
        list.resize(most);
    };
    // Cutting shortens the definitions themselves, so it has to come before the loops below. A
    // second Compile of the same object finds them already short and doesn't report the cut again.
    cut(parameterDefs, kMaxParameters, "parameters");
    cut(layerDefs, kMaxLayers, "layers");
    for (std::size_t li = 0; li < layerDefs.size(); ++li) {
        cut(layerDefs[li].states, kMaxStates, "layers[" + std::to_string(li) + "].states");
        cut(layerDefs[li].transitions, kMaxTransitions, "layers[" + std::to_string(li) + "].transitions");
        // Every condition is tried on every frame the transition is.
        for (std::size_t ti = 0; ti < layerDefs[li].transitions.size(); ++ti)
            cut(layerDefs[li].transitions[ti].conditions, kMaxConditions,
                "layers[" + std::to_string(li) + "].transitions[" + std::to_string(ti) + "].conditions");
    }

    for (std::size_t i = 0; i < parameterDefs.size(); ++i) {
        const auto& d = parameterDefs[i];
        const std::string where = "parameters[" + std::to_string(i) + "]";
        // Starts as a trigger with value 0. An unknown type is reported but the parameter is kept
        // as a trigger, so conditions naming it still resolve.
        Parameter p{Animator::StringToHash(d.name), AnimatorParameterType::Trigger, 0};
        if (d.type == "Float") {
            p.type = AnimatorParameterType::Float;
            p.defaultValue = d.defaultFloat;
        } else if (d.type == "Int") {
            p.type = AnimatorParameterType::Int;
            p.defaultValue = static_cast<float>(d.defaultInt);
        } else if (d.type == "Bool") {
            p.type = AnimatorParameterType::Bool;
            p.defaultValue = d.defaultBool ? 1.f : 0.f;
        } else if (d.type != "Trigger") {
            problem(where + ".type: '" + d.type + "' is not Trigger, Bool, Float or Int");
        }
        // Empty and repeated names are skipped, so the first declaration wins and compiled indices
        // can differ from authored ones: for "A", "", "B", the parameter B gets index 1 while
        // problem texts would call it parameters[2].
        if (d.name.empty()) problem(where + ".name: empty");
        else if (FindParameter(p.hash) >= 0) problem(where + ".name: '" + d.name + "' is declared twice");
        else parameters_.push_back(p);
    }

    std::shared_ptr<Prefab> model;
    if (!clips.empty()) {
        std::string why;
        model = std::dynamic_pointer_cast<Prefab>(AssetDatabase::TryLoad(clips, &why));
        // The cast gives null both for a failed load and for an asset of another type; only an
        // empty `why` is worded as the latter.
        if (!model) problem("clips: " + (why.empty() ? "'" + clips + "' is not a model" : why));
    }
    // A name with '#' is loaded as an asset path of its own; any other name is looked up inside
    // the model, and gives null when there is no model.
    auto findClip = [&](const std::string& name) -> std::shared_ptr<AnimationClip> {
        if (name.find('#') != std::string::npos) {
            std::string why;
            return std::dynamic_pointer_cast<AnimationClip>(AssetDatabase::TryLoad(name, &why));
        }
        return model ? std::dynamic_pointer_cast<AnimationClip>(model->FindSubAsset(name)) : nullptr;
    };

    for (std::size_t li = 0; li < layerDefs.size(); ++li) {
        const auto& ld = layerDefs[li];
        const std::string lw = "layers[" + std::to_string(li) + "]";
        Layer layer{Animator::StringToHash(ld.name), ld.weight, -1, {}, {}};
        auto stateIndex = [&](const std::string& name) {
            for (std::size_t s = 0; s < ld.states.size(); ++s)
                if (ld.states[s].name == name) return static_cast<int>(s);
            return -1;
        };
        for (std::size_t si = 0; si < ld.states.size(); ++si) {
            const auto& sd = ld.states[si];
            const std::string sw = lw + ".states[" + std::to_string(si) + "]";
            // A state with a bad name is reported but still added, because stateIndex returns
            // positions in ld.states and these must match layer.states. Lookups by a repeated name
            // reach the first one.
            if (sd.name.empty()) problem(sw + ".name: empty");
            else if (stateIndex(sd.name) != static_cast<int>(si)) problem(sw + ".name: '" + sd.name + "' is declared twice");
            // The length starts at 1 second and stays so for a state with no clip, a clip not
            // found or a clip of length 0.
            State st{Animator::StringToHash(sd.name), Animator::StringToHash(ld.name + "." + sd.name),
                     Animator::StringToHash(sd.tag), nullptr, sd.speed, -1, sd.loop, 1.f};
            if (!sd.clip.empty()) {
                st.clip = findClip(sd.clip);
                if (!st.clip) problem(sw + ".clip: no clip '" + sd.clip + "'" + (clips.empty() || sd.clip.find('#') != std::string::npos ? "" : " in " + clips));
                else if (st.clip->length() > 0) st.length = st.clip->length();
            }
            if (!sd.speedParameter.empty()) {
                st.speedParameter = FindParameter(Animator::StringToHash(sd.speedParameter));
                if (st.speedParameter < 0 || parameters_[static_cast<std::size_t>(st.speedParameter)].type != AnimatorParameterType::Float) {
                    problem(sw + ".speedParameter: no float parameter '" + sd.speedParameter + "'");
                    st.speedParameter = -1;
                }
            }
            layer.states.push_back(std::move(st));
        }
        // A layer without states keeps -1. Otherwise the default is a valid index: the first state
        // when none is named or the name is unknown.
        if (!ld.states.empty()) {
            layer.defaultState = ld.defaultState.empty() ? 0 : stateIndex(ld.defaultState);
            if (layer.defaultState < 0) {
                problem(lw + ".defaultState: no state '" + ld.defaultState + "'");
                layer.defaultState = 0;
            }
        }
        // Any-state transitions are tried first.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t ti = 0; ti < ld.transitions.size(); ++ti) {
                const auto& td = ld.transitions[ti];
                const bool any = td.from == "*";
                // Pass 0 takes the "*" transitions and pass 1 the rest, each in authored order: A
                // to B, * to C, B to A compiles to * to C, A to B, B to A. Problem texts keep the
                // authored index.
                if (any != (pass == 0)) continue;
                const std::string tw = lw + ".transitions[" + std::to_string(ti) + "]";
                // A `from` of -1 stands for any state, but stateIndex also gives -1 for an unknown
                // name, so the check below tests `any` too. The current end of conditions_ becomes
                // this transition's first condition.
                Transition t{any ? -1 : stateIndex(td.from), stateIndex(td.to), static_cast<int>(conditions_.size()), 0,
                             td.hasExitTime, td.exitTime, std::max(td.duration, 0.f), td.fixedDuration, td.offset,
                             td.interruptible, td.canTransitionToSelf};
                bool ok = true;
                if (!any && t.from < 0) {
                    problem(tw + ".from: no state '" + td.from + "'");
                    ok = false;
                }
                if (t.to < 0) {
                    problem(tw + ".to: no state '" + td.to + "'");
                    ok = false;
                }
                for (std::size_t ci = 0; ci < td.conditions.size(); ++ci) {
                    const auto& cd = td.conditions[ci];
                    const std::string cw = tw + ".conditions[" + std::to_string(ci) + "]";
                    int p = FindParameter(Animator::StringToHash(cd.parameter));
                    if (p < 0) {
                        problem(cw + ".parameter: no parameter '" + cd.parameter + "'");
                        ok = false;
                        // Goes on to the next condition so that one load reports all the bad ones;
                        // the transition is already marked to be dropped.
                        continue;
                    }
                    // The position found here is cast to AnimatorConditionMode, so the order must
                    // match that enum's values.
                    static const char* names[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
                    int mode = -1;
                    for (int k = 0; k < 6; ++k)
                        if (cd.mode == names[k]) mode = k;
                    if (mode < 0) {
                        problem(cw + ".mode: '" + cd.mode + "' is not If, IfNot, Greater, Less, Equals or NotEqual");
                        ok = false;
                        continue;
                    }
                    conditions_.push_back({p, static_cast<AnimatorConditionMode>(mode), cd.threshold});
                }
                t.conditionCount = static_cast<int>(conditions_.size()) - t.firstCondition;
                // Checked only while ok, so a transition whose conditions were refused isn't also
                // reported as having none.
                if (ok && t.conditionCount == 0 && !t.hasExitTime) {
                    problem(tw + ": neither conditions nor an exit time: it would never wait");
                    ok = false;
                }
                // A dropped transition takes its conditions with it: if it began at 5 and added 2,
                // the array shrinks from 7 back to 5, and the next transition starts at 5.
                if (ok) layer.transitions.push_back(t);
                else conditions_.resize(static_cast<std::size_t>(t.firstCondition));
            }
        }
        layers_.push_back(std::move(layer));
    }
    if (layers_.empty()) problem("layers: none");
}

}  // namespace tf
