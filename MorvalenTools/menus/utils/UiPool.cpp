/*
 * Moves UI instances between two lists per template, Alive and Destroyed. The Create overloads go
 * through Take, which sets up the template's pool on first use, then reuses an idle instance or
 * instantiates one. Remove reverses this: it deactivates the instance, puts it back under the
 * container and queues it for reuse. When the caller gives no template, the object's name leads to
 * it, so GetPrefabName has to undo the name format that Take applies.
 */
#include "MorvalenTools/menus/utils/UiPool.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <fmt/format.h>

namespace MorvalenTools::Menus::Utils {

TF_REGISTER_TYPE(UiPool, "UiPool", "MorvalenTools.Menus.Utils.UiPool");

void UiPool::CreatePool(tf::GameObject* prefab) {
    if (!prefab || PoolExists(prefab)) return;
    PoolData data;
    data.Name = prefab->name();
    std::replace(data.Name.begin(), data.Name.end(), '|', ' ');
    data.Prefab = prefab;
    tf::GameObject* container = tf::GameObject::Create("Pool " + data.Name);
    container->transform()->SetParent(transform(), false);
    // The container adds no offset or scale of its own, so instances below it are laid out as if
    // they sat directly under the pool.
    container->transform()->SetLocalPosition(tf::Vector3(0));
    container->transform()->SetLocalRotation(tf::Quaternion());
    container->transform()->SetLocalScale(tf::Vector3(1));
    auto* rt = container->AddComponent<tf::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    data.Parent = container;
    // Lets Remove(gameObj) get from a parsed instance name to the template, which is the key of
    // _pools.
    _prefabByNames[prefab->name()] = prefab;
    _pools.emplace(prefab, std::move(data));
}

const UiPool::PoolData* UiPool::Pool(const tf::GameObject* prefab) const {
    // Map nodes do not move when other pools are added, so the returned pointer stays usable.
    auto it = _pools.find(prefab);
    return it == _pools.end() ? nullptr : &it->second;
}

tf::GameObject* UiPool::Take(tf::GameObject* prefab, tf::Transform* parent) {
    if (!prefab) {
        tf::Log::Error("[UiPool] Create needs a template");
        return nullptr;
    }
    // Does nothing when the pool exists; either way the at() below finds an entry.
    CreatePool(prefab);
    PoolData& pool = _pools.at(prefab);
    tf::GameObject* container = pool.Parent.get();
    if (container) container->transform()->SetAsLastSibling();
    // Instances destroyed behind the pool's back are forgotten.
    while (pool.CanRecycle() && !pool.Destroyed.front()) pool.Destroyed.pop_front();
    tf::GameObject* obj = nullptr;
    if (pool.CanRecycle()) {
        obj = pool.Destroyed.front().get();
        pool.Destroyed.pop_front();
        // Without a requested parent a recycled object stays where Remove put it, under the
        // container.
        if (parent && obj->transform()->parent() != parent) obj->transform()->SetParent(parent, false);
        obj->transform()->SetAsLastSibling();
        obj->SetActive(true);
    } else {
        // No instance is idle in this branch, so the index is the size of Alive: with two entries
        // there, the next Coin becomes "Coin |2". It has to be read before the new object is
        // added.
        const int index = pool.NextIndex();
        obj = tf::Instantiate(prefab, parent ? parent : (container ? container->transform() : transform()));
        if (!obj) return nullptr;
        obj->SetName(fmt::format("{} |{}", pool.Name, index));
    }
    pool.Alive.emplace_back(obj);
    return obj;
}

tf::GameObject* UiPool::Create(tf::GameObject* prefab) { return Take(prefab, nullptr); }

tf::GameObject* UiPool::Create(tf::GameObject* prefab, const tf::Vector3& position, const tf::Quaternion& rotation) {
    tf::GameObject* obj = Take(prefab, nullptr);
    if (obj) obj->transform()->SetPositionAndRotation(position, rotation);
    return obj;
}

tf::GameObject* UiPool::Create(tf::GameObject* prefab, tf::Transform* parent) { return Take(prefab, parent); }

bool UiPool::Remove(tf::GameObject* gameObj, tf::GameObject* prefab) {
    auto it = _pools.find(prefab);
    if (!gameObj || it == _pools.end()) return false;
    PoolData& pool = it->second;
    // Also drops entries whose object has been destroyed elsewhere, so Alive does not keep
    // collecting dead references.
    std::erase_if(pool.Alive, [gameObj](const tf::Ref<tf::GameObject>& r) { return r.get() == gameObj || !r; });
    if (tf::GameObject* container = pool.Parent.get(); container && gameObj->transform()->parent() != container->transform())
        gameObj->transform()->SetParent(container->transform(), false);
    gameObj->SetActive(false);
    // Queued at the back while Take reads the front, so the instance idle longest is reused first.
    pool.Destroyed.emplace_back(gameObj);
    return true;
}

bool UiPool::Remove(tf::GameObject* gameObj) {
    if (!gameObj) return false;
    // An instance must keep its given name while in use: "Coin |3" gives "Coin", and an unknown
    // name makes this return false.
    auto it = _prefabByNames.find(GetPrefabName(gameObj->name()));
    if (it == _prefabByNames.end()) return false;
    return Remove(gameObj, it->second);
}

tf::Routine UiPool::RemoveLater(tf::Ref<tf::GameObject> gameObj, float inTime) {
    co_await tf::Wait::Seconds(inTime);
    // The object may have been destroyed during the wait; the coroutine's own Ref tells, where a
    // raw pointer would dangle.
    if (gameObj) Remove(gameObj.get());
}

void UiPool::RemoveIn(tf::GameObject* gameObj, float inTime) { StartCoroutine(RemoveLater(gameObj, inTime)); }

std::string UiPool::GetPrefabName(std::string_view name) {
    const std::size_t bar = name.find('|');
    // A bar at position 0 is handled here because bar - 1 below would wrap around.
    if (bar == std::string_view::npos || bar == 0) return std::string(bar == 0 ? std::string_view() : name);
    // Drops the space before the bar as well: in "Coin |12" the bar is at 5, so the first 4
    // characters remain.
    return std::string(name.substr(0, bar - 1));
}

void UiPool::PrewarmPool(tf::GameObject* prefab, int count) {
    if (!prefab) return;
    CreatePool(prefab);
    PoolData& pool = _pools.at(prefab);
    tf::GameObject* container = pool.Parent.get();
    // The count is a total that includes instances in use, not a number to add: with 3 alive and 2
    // idle, a count of 8 makes three more, numbered 5 to 7.
    while (pool.NextIndex() < count) {
        const int index = pool.NextIndex();
        tf::GameObject* obj = tf::Instantiate(prefab, container ? container->transform() : transform());
        // A failed instantiation adds nothing to the pool, so going on would loop forever.
        if (!obj) return;
        obj->SetName(fmt::format("{} |{}", prefab->name(), index));
        obj->SetActive(false);
        pool.Destroyed.emplace_back(obj);
    }
}

}  // namespace MorvalenTools::Menus::Utils
