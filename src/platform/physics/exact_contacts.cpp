/*
 * Finds the contact of an upright capsule and an upright box from the closest points of their
 * inner shapes: the capsule's segment and the box without its margin. The dispatcher asks a
 * registered creator for one algorithm object per pair, which holds a single manifold for that
 * pair's contacts. In each step it either adds one point worked out directly or hands the work to
 * Bullet's general algorithm, which writes to the same manifold.
 */
#include "platform/physics/exact_contacts.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

namespace engine {

namespace {

// The element is the cosine of the tilt from the vertical, so the tolerance lets through about a
// quarter of a degree; an upside-down body gives -1 and fails.
bool upright(const btTransform& t) {
    return std::abs(t.getBasis()[1][1] - 1.0f) < 1e-5f;
}

// Closest points between the inner shapes of an upright capsule (its segment) and an upright box
// (shrunk by its margin), in the box's frame: false when the segment reaches into the inner box,
// the deep case left to Bullet's penetration solver.
struct Closest {
    btVector3 onBox, onSegment, normal;  // normal from the box towards the capsule
    float distance = 0.0f;               // between the inner shapes
};

bool closestPoints(const btVector3& middle, float half, const btVector3& h, Closest& out) {
    float segmentY, boxY;
    const float bottom = middle.y() - half, top = middle.y() + half;
    // With the segment wholly above or below the inner box, its nearer end faces the top or
    // bottom. Middle 1.6, half 0.5 and h.y 1 put bottom at 1.1, so the heights are 1.1 and 1.
    if (bottom > h.y()) {
        segmentY = bottom;
        boxY = h.y();
    } else if (top < -h.y()) {
        segmentY = top;
        boxY = -h.y();
    } else {
        // Overlapping in height, the shared heights are all equally near, so the middle of the
        // overlap stands for them and the normal comes out level. Middle 0.8, half 0.5 and h.y 1
        // share 0.3 to 1, giving 0.65.
        segmentY = boxY = 0.5f * (std::max(bottom, -h.y()) + std::min(top, h.y()));
    }
    const btVector3 onBox(std::clamp(middle.x(), -h.x(), h.x()), boxY,
                          std::clamp(middle.z(), -h.z(), h.z()));
    const btVector3 onSegment(middle.x(), segmentY, middle.z());
    const btVector3 d = onSegment - onBox;
    const float distance = d.length();
    // The segment meets the inner box here, so there is no direction to work out a normal from.
    if (distance < 1e-6f) return false;
    out = {onBox, onSegment, d / distance, distance};
    return true;
}

class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                        const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1,
                        btCollisionAlgorithmCreateFunc* general)
        : btActivatingCollisionAlgorithm(ci, body0, body1), general_(general) {
        if (m_dispatcher->needsCollision(body0->getCollisionObject(),
                                         body1->getCollisionObject())) {
            manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(),
                                                     body1->getCollisionObject());
        }
    }

    ~CapsuleBoxAlgorithm() override {
        // The fallback was built in the dispatcher's memory, so it is destroyed by hand and given
        // back there, before the manifold it writes to is released.
        if (fallback_) {
            fallback_->~btCollisionAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(fallback_);
        }
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override {
        if (!manifold_) return;
        result->setPersistentManifold(manifold_);
        const bool capsuleFirst =
            body0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
        const btCollisionObjectWrapper* capsuleWrap = capsuleFirst ? body0 : body1;
        const btCollisionObjectWrapper* boxWrap = capsuleFirst ? body1 : body0;
        const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        const btTransform& capsulePose = capsuleWrap->getWorldTransform();
        const btTransform& boxPose = boxWrap->getWorldTransform();
        const btVector3 h = box->getHalfExtentsWithoutMargin();
        Closest c;
        // Order counts: closestPoints clamps to h, which needs sizes of zero or more, and takes
        // the segment as vertical in the box's frame, which needs both bodies upright. A margin
        // larger than a half size makes h negative.
        if (capsule->getUpAxis() != 1 || !upright(capsulePose) || !upright(boxPose) ||
            h.x() < 0.0f || h.y() < 0.0f || h.z() < 0.0f ||
            !closestPoints(boxPose.invXform(capsulePose.getOrigin()), capsule->getHalfHeight(), h,
                           c)) {
            general(body0, body1, info, result);
            return;
        }
        const float margin = box->getMargin(), radius = capsule->getRadius();
        // Negative when the surfaces overlap: a distance of 0.52 with margin 0.04 and radius 0.5
        // gives -0.02.
        const float depth = c.distance - margin - radius;
        // Surfaces slightly apart still get a point, as long as the manifold would not drop it at
        // that distance.
        if (depth <
            manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold) {
            const btVector3 normal = boxPose.getBasis() * c.normal;
            // Reported on the second body, with the normal pointing from it to the first.
            if (capsuleFirst)
                result->addContactPoint(normal, boxPose * (c.onBox + c.normal * margin), depth);
            else
                result->addContactPoint(-normal, boxPose * (c.onSegment - c.normal * radius),
                                        depth);
        }
        // Runs even when no point was added, so old points that have drifted apart are dropped.
        result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;  // no continuous collision for these bodies
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* general = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
            const btCollisionObjectWrapper* body1) override {
            void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
            return new (mem) CapsuleBoxAlgorithm(ci, body0, body1, general);
        }
    };

private:
    // Bullet's own pair, made the first time it is needed, sharing this pair's contacts.
    void general(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                 const btDispatcherInfo& info, btManifoldResult* result) {
        if (!fallback_) {
            btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 0);
            // With the manifold passed in, both ways of answering update one set of contacts, and
            // a pair can switch between them from step to step.
            ci.m_manifold = manifold_;
            fallback_ = general_->CreateCollisionAlgorithm(ci, body0, body1);
        }
        fallback_->processCollision(body0, body1, info, result);
        result->refreshContactPoints();
    }

    btCollisionAlgorithmCreateFunc* general_;
    btCollisionAlgorithm* fallback_ = nullptr;
    btPersistentManifold* manifold_ = nullptr;
};

}  // namespace

ExactContacts::ExactContacts(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
    // One creator per order of the pair; each keeps the general one for its order.
    auto capsuleBox = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>();
    auto boxCapsule = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>();
    capsuleBox->general =
        config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    boxCapsule->general =
        config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE);
    // The dispatcher keeps the bare pointer, which stays good when ownership moves to the member
    // below.
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           capsuleBox.get());
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                           boxCapsule.get());
    capsuleBox_ = std::move(capsuleBox);
    boxCapsule_ = std::move(boxCapsule);
}

// Defined here because the header only declares the creators' type, and unique_ptr needs it
// complete to delete.
ExactContacts::~ExactContacts() = default;

}  // namespace engine
