// AnimatorController: the state machine an Animator plays, a JSON asset (_Game/Animation/*.json):
//   {"$type": "AnimatorController",
//    "clips": "Art/Characters/Humanoid",                 // the model whose animations the states name
//    "parameters": [{"name": "Speed", "type": "Float", "defaultFloat": 1}, {"name": "Hit", "type": "Trigger"}],
//    "layers": [{"name": "Base", "weight": 1, "defaultState": "Idle",
//      "states": [{"name": "Idle", "clip": "Idle", "tag": "Idle", "loop": true, "speed": 1, "speedParameter": "Speed"}],
//      "transitions": [{"from": "*", "to": "Hit", "conditions": [{"parameter": "Hit", "mode": "If"}],
//                       "duration": 0.1, "fixedDuration": true, "hasExitTime": false, "exitTime": 0.9,
//                       "offset": 0, "interruptible": false}]}]}
// Parameter types: "Trigger", "Bool", "Float", "Int". Condition modes: "If", "IfNot" (bools, triggers),
// "Greater", "Less" (floats, ints), "Equals", "NotEqual" (ints). "from": "*" is any state (checked
// before the current state's own transitions). A layer above the first overrides the bones its clips
// move, blended by its weight. Names that do not resolve (a clip, a state, a parameter) are reported
// once, naming the file; the rest of the controller still plays.
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/assets/Asset.h"

#include <memory>
#include <string>
#include <vector>

namespace tf {

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameterDef {
    std::string name;
    std::string type = "Trigger";
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    template <class V> void Fields(V& v) {
        v("name", name); v("type", type); v("defaultFloat", defaultFloat); v("defaultInt", defaultInt);
        v("defaultBool", defaultBool);
    }
};

struct AnimatorConditionDef {
    std::string parameter;
    std::string mode = "If";
    float threshold = 0;
    template <class V> void Fields(V& v) { v("parameter", parameter); v("mode", mode); v("threshold", threshold); }
};

struct AnimatorStateDef {
    std::string name;
    std::string clip;  // an animation of the controller's model, or a full clip path ("Model#Clip")
    std::string tag;
    float speed = 1;
    std::string speedParameter;  // a float multiplying the speed, or ""
    bool loop = false;
    template <class V> void Fields(V& v) {
        v("name", name); v("clip", clip); v("tag", tag); v("speed", speed); v("speedParameter", speedParameter);
        v("loop", loop);
    }
};

struct AnimatorTransitionDef {
    std::string from;  // a state of the layer, or "*" for any state
    std::string to;
    std::vector<AnimatorConditionDef> conditions;
    bool hasExitTime = false;
    float exitTime = 1;        // normalized time of the source state
    float duration = 0.1f;     // cross-fade: seconds, or a fraction of the source state's length
    bool fixedDuration = true;
    float offset = 0;          // normalized time the destination starts at
    bool interruptible = false;  // while it runs, any-state and destination transitions may cut in
    bool canTransitionToSelf = false;  // for "*": also when the layer is already in (or going to) `to`
    template <class V> void Fields(V& v) {
        v("from", from); v("to", to); v("conditions", conditions); v("hasExitTime", hasExitTime);
        v("exitTime", exitTime); v("duration", duration); v("fixedDuration", fixedDuration); v("offset", offset);
        v("interruptible", interruptible); v("canTransitionToSelf", canTransitionToSelf);
    }
};

struct AnimatorLayerDef {
    std::string name;
    float weight = 1;
    std::string defaultState;  // "" : the first state
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
    template <class V> void Fields(V& v) {
        v("name", name); v("weight", weight); v("defaultState", defaultState); v("states", states);
        v("transitions", transitions);
    }
};

class AnimatorController final : public Asset {
public:
    // The most a controller may hold (conditions: per transition); more is cut, and reported.
    static constexpr std::size_t kMaxParameters = 256, kMaxLayers = 16, kMaxStates = 256, kMaxTransitions = 1024,
                                 kMaxConditions = 64;

    // ---- the compiled form the animation module plays ----
    struct Parameter {
        int hash;
        AnimatorParameterType type;
        float defaultValue;  // bools and triggers as 0 / 1
    };
    struct Condition {
        int parameter;  // index into parameters()
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from;  // state index, -1 for any state
        int to;
        int firstCondition, conditionCount;
        bool hasExitTime;
        float exitTime;
        float duration;
        bool fixedDuration;
        float offset;
        bool interruptible;
        bool canTransitionToSelf;
    };
    struct State {
        int nameHash, fullPathHash, tagHash;
        std::shared_ptr<AnimationClip> clip;  // null when it did not resolve: the state holds the pose
        float speed;
        int speedParameter;  // index, or -1
        bool loop;
        float length;  // the clip's length, or 1 s without one (normalized time still runs)
    };
    struct Layer {
        int nameHash;
        float weight;
        int defaultState;  // -1: a layer without states
        std::vector<State> states;
        std::vector<Transition> transitions;  // any-state ones first, then in file order
    };

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<Layer>& layers() const { return layers_; }
    const std::vector<Condition>& conditions() const { return conditions_; }
    int FindParameter(int hash) const;
    // The problems found when it was read (also reported).
    const std::vector<std::string>& problems() const { return problems_; }

    std::string clips;
    std::vector<AnimatorParameterDef> parameterDefs;
    std::vector<AnimatorLayerDef> layerDefs;
    template <class V> void Fields(V& v) { v("clips", clips); v("parameters", parameterDefs); v("layers", layerDefs); }
    TF_VISIT_FIELDS
    void OnLoaded() override;
    // Builds the compiled form from the fields; `file` names the source in the problems.
    void Compile(const std::string& file);

private:
    std::vector<Parameter> parameters_;
    std::vector<Layer> layers_;
    std::vector<Condition> conditions_;
    std::vector<std::string> problems_;
};

}  // namespace tf
