// CameraSystem: the virtual-camera module. It owns every virtual camera's slot (priority, whether it is
// live, when it went live, its computed pose) in one array, keyed by ids with a generation. Once per frame,
// after LateUpdate, it asks each live camera to compute its pose (children of group cameras before their
// group), then lets every brain pick the highest live camera and blend to it. It never walks the scene:
// cameras and brains register themselves.
//   (made with every engine run; it subscribes Tick to the loop's lateUpdate phase)
//   VirtualCamera* top = CameraSystem::Find()->Highest();
#pragma once

#include "engine/app/EngineLoop.h"
#include "engine/camera/CameraBlend.h"

#include <cstdint>
#include <vector>

namespace tf {

class VirtualCamera;
class CameraBrain;

struct VirtualCameraId {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    bool valid() const { return slot != UINT32_MAX; }
    friend bool operator==(const VirtualCameraId&, const VirtualCameraId&) = default;
};

class CameraSystem final : public EngineService {
public:
    CameraSystem();  // attaches to the running loop
    ~CameraSystem() override;

    // The running engine's camera module, or nullptr when none is attached.
    static CameraSystem* Find();

    void Attach(EngineLoop& loop);
    bool attached() const { return loop_ != nullptr; }

    VirtualCameraId Register(VirtualCamera* camera, const CameraPose& pose, int priority);
    void Unregister(VirtualCameraId id);
    bool Contains(VirtualCameraId id) const;

    // Going live stamps the camera as the most recently activated one (it wins ties of priority).
    void SetLive(VirtualCameraId id, bool live);
    bool IsLive(VirtualCameraId id) const;
    void SetPriority(VirtualCameraId id, int priority);
    int Priority(VirtualCameraId id) const;
    // Cameras inside a group camera are driven by their group and never compete on their own.
    void SetChild(VirtualCameraId id, bool child);
    void SetPose(VirtualCameraId id, const CameraPose& pose);
    const CameraPose& Pose(VirtualCameraId id) const;
    VirtualCamera* CameraOf(VirtualCameraId id) const;

    // The live top-level camera of highest priority; of equal priorities, the one that went live last.
    // Null when none is live.
    VirtualCamera* Highest() const;
    VirtualCameraId HighestId() const;

    void AddBrain(CameraBrain* brain);
    void RemoveBrain(CameraBrain* brain);

    // The frame's camera work: poses of the live cameras, then the brains.
    void Tick();

private:
    struct Slot {
        VirtualCamera* camera = nullptr;  // null: free
        std::uint32_t generation = 0;
        int priority = 0;
        bool live = false;
        bool child = false;
        bool fresh = true;  // first update since going live: no damping
        int depth = 0;
        std::uint64_t liveSerial = 0;
        CameraPose pose;
    };
    const Slot* Get(VirtualCameraId id) const;
    Slot* Get(VirtualCameraId id);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<CameraBrain*> brains_;
    std::uint64_t serial_ = 0;
    EngineLoop* loop_ = nullptr;
    EventToken token_ = 0;
    static inline CameraSystem* current_ = nullptr;
};

}  // namespace tf
