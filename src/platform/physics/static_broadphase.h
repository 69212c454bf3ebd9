#pragma once
// Bullet's broadphase (two trees of boxes: one of bodies that move, one of bodies that stay) with
// static bodies taken in batches. Bullet puts every new body in the tree of movers and moves it to
// the other once it has stayed put, which costs a scene of N static colliders a pass over N x N
// box pairs at its first step; and its tree, filled one body at a time, becomes a list when many
// boxes are the same (a tampered scene of 200,000 identical boxes took minutes). Here a body said
// to be static goes straight to the tree of bodies that stay, and those added together are built
// into it in one go, balanced whatever their boxes.
// Its ray walk also goes nearest branch first and reads the callback's m_lambda_max at every box,
// so a callback that shortens it at each closer hit (the world's ray casts do) leaves out what
// lies beyond: a line of sight through a crowd stops at the first body in the way instead of
// visiting every one along the line. Used only on the thread that steps the world.
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine {

class StaticBatchBroadphase : public btDbvtBroadphase {
public:
    // Between beginStatic() and endStatic(), proxies made for bodies flagged with
    // `nextIsStatic` wait; endStatic() builds them into the tree of bodies that stay.
    void beginStatic() { batching_ = true; }
    void endStatic();
    bool nextIsStatic = false;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;

private:
    std::vector<const btDbvtNode*> stack_;
    bool batching_ = false;
    std::vector<btDbvtProxy*> waiting_;
};

}  // namespace engine
