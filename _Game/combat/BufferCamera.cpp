#include "_Game/combat/BufferCamera.h"

#include "engine/app/EngineLoop.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Game::Scripts::Combat {

TF_REGISTER_TYPE(BufferCamera, "BufferCamera", "_Game.Scripts.Combat.BufferCamera");

void BufferCamera::AddRenderer(tf::Renderer* renderer) {
    if (renderer) _renderers.emplace_back(renderer);
}

void BufferCamera::LateUpdate() {
    // The view is the inverse of the object's world matrix (unit scale), looking down its forward
    // axis as every camera does: the world matrix itself would put what is in front out of sight.
    const tf::Transform* t = transform();
    const tf::Matrix4x4 world =
        glm::translate(tf::Matrix4x4(1), t->position()) * glm::mat4_cast(static_cast<glm::quat>(t->rotation()));
    _viewMatrix = glm::scale(tf::Matrix4x4(1), tf::Vector3(1, 1, -1)) * glm::inverse(world);
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n + 1e-4f);
    _projectionMatrix = glm::perspective(fov * tf::Mathf::Deg2Rad, aspectRatio > 0 ? aspectRatio : 1.f, n, f);

    // Without a texture there is nothing to draw into (the screen belongs to the scene's cameras).
    tf::RenderTexture* target = outputTexture.get();
    tf::RenderPipeline* pipeline = tf::Engine::Find<tf::RenderPipeline>();
    if (!target || !pipeline) return;
    _drawList.clear();
    for (const auto& r : _renderers)
        if (tf::Renderer* renderer = r.get()) _drawList.push_back(renderer);  // destroyed ones are skipped
    pipeline->DrawRenderers(_drawList, _viewMatrix, _projectionMatrix, target, clearColor);
}

}  // namespace Game::Scripts::Combat
