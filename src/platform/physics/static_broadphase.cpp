#include "platform/physics/static_broadphase.h"

#include <algorithm>
#include <new>

#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btAlignedAllocator.h>

namespace engine {

namespace {

// Nodes as btDbvt makes and frees them (btAlignedAlloc, 16 bytes).
btDbvtNode* newNode(btDbvtNode* parent) {
    auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = parent;
    node->childs[0] = node->childs[1] = nullptr;
    return node;
}

// Any balanced tree over the leaves, halving by count: Bullet's top-down build then sorts them
// properly (it splits by their centres, and by count where the centres are all one).
btDbvtNode* halve(btDbvtNode** leaves, size_t count, btDbvtNode* parent) {
    if (count == 1) {
        leaves[0]->parent = parent;
        return leaves[0];
    }
    btDbvtNode* node = newNode(parent);
    const size_t half = count / 2;
    node->childs[0] = halve(leaves, half, node);
    node->childs[1] = halve(leaves + half, count - half, node);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

// btDbvtBroadphase's own list of a stage's proxies.
void append(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

void unlink(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

}  // namespace

btBroadphaseProxy* StaticBatchBroadphase::createProxy(const btVector3& aabbMin,
                                                      const btVector3& aabbMax, int shapeType,
                                                      void* userPtr, int collisionFilterGroup,
                                                      int collisionFilterMask,
                                                      btDispatcher* dispatcher) {
    if (!batching_ || !nextIsStatic)
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr,
                                             collisionFilterGroup, collisionFilterMask, dispatcher);
    // As Bullet makes one, but on the list of proxies that stay, with its leaf to come.
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->stage = STAGECOUNT;
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = nullptr;
    append(proxy, m_stageRoots[STAGECOUNT]);
    waiting_.push_back(proxy);
    return proxy;
}

void StaticBatchBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (proxy->leaf) {
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
        return;
    }
    // Made and taken out again within one batch: it never reached a tree or a pair.
    waiting_.erase(std::find(waiting_.begin(), waiting_.end(), proxy));
    unlink(proxy, m_stageRoots[STAGECOUNT]);
    btAlignedFree(proxy);
}

void StaticBatchBroadphase::rayTest(const btVector3& rayFrom, const btVector3&,
                                    btBroadphaseRayCallback& ray, const btVector3& aabbMin,
                                    const btVector3& aabbMax) {
    // Where the ray enters a box, or < 0 when it misses it within the callback's length now.
    auto enters = [&](const btDbvtNode* node) {
        const btVector3 bounds[2] = {node->volume.Mins() - aabbMax, node->volume.Maxs() - aabbMin};
        btScalar t = 1.0f;
        // A ray that starts inside the box enters it at 0 (the slab test gives a t behind it).
        return btRayAabb2(rayFrom, ray.m_rayDirectionInverse, ray.m_signs, bounds, t, 0.0f,
                          ray.m_lambda_max)
                   ? std::max(t, btScalar(0.0f))
                   : btScalar(-1.0f);
    };
    for (const btDbvt& set : m_sets) {
        if (!set.m_root || enters(set.m_root) < 0.0f) continue;
        stack_.clear();
        stack_.push_back(set.m_root);
        while (!stack_.empty()) {
            const btDbvtNode* node = stack_.back();
            stack_.pop_back();
            if (node->isleaf()) {
                // Tested when its parent was opened, but the ray may have been cut short since.
                if (enters(node) >= 0.0f) ray.process(static_cast<btBroadphaseProxy*>(node->data));
                continue;
            }
            const btScalar t0 = enters(node->childs[0]), t1 = enters(node->childs[1]);
            // The nearer child goes on top, to be opened first.
            const bool nearFirst = t0 <= t1;
            const btDbvtNode* nearer = nearFirst ? node->childs[0] : node->childs[1];
            const btDbvtNode* farther = nearFirst ? node->childs[1] : node->childs[0];
            const btScalar tNear = nearFirst ? t0 : t1, tFar = nearFirst ? t1 : t0;
            if (tFar >= 0.0f) stack_.push_back(farther);
            if (tNear >= 0.0f) stack_.push_back(nearer);
        }
    }
}

void StaticBatchBroadphase::endStatic() {
    batching_ = false;
    if (waiting_.empty()) return;
    std::vector<btDbvtNode*> leaves;
    leaves.reserve(waiting_.size());
    for (btDbvtProxy* proxy : waiting_) {
        btDbvtNode* leaf = newNode(nullptr);
        leaf->volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
        leaf->data = proxy;
        proxy->leaf = leaf;
        leaves.push_back(leaf);
    }
    btDbvt& fixed = m_sets[FIXED_SET];
    btDbvtNode* batch = halve(leaves.data(), leaves.size(), nullptr);
    if (!fixed.m_root) {
        fixed.m_root = batch;
    } else {
        btDbvtNode* root = newNode(nullptr);
        root->childs[0] = fixed.m_root;
        root->childs[1] = batch;
        fixed.m_root->parent = root;
        batch->parent = root;
        Merge(root->childs[0]->volume, root->childs[1]->volume, root->volume);
        fixed.m_root = root;
    }
    fixed.m_leaves += static_cast<int>(leaves.size());
    // A few bodies join as one more branch at the top (the broadphase's own upkeep rebalances it
    // over the next steps); many at once rebuild the tree, so it stays a tree.
    if (leaves.size() >= 64) fixed.optimizeTopDown();
    waiting_.clear();
}

}  // namespace engine
