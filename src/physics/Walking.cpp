// Walking one column per step, ground heights and the slope under a fighter's foot.

#include "physics/SkarnelPhysicSystem.h"
#include "physics/Truncate.h"

namespace tavix {

// Returns 1 after a step of one column, 0 when a wall blocks it and -1 when the fighter has no
// ground. Just the sign of velocity counts, and 0 steps left.
int SkarnelPhysicSystem::move(GamePlayer& body, float velocity) {
    std::shared_ptr<BitmapVolume> plan = body.mCurrentPlan();
    if (plan == nullptr) {
        plan = planContaining(body.mFootPosition());
        body.setMCurrentPlan(plan);
    }
    if (plan == nullptr) {
        setupOrbit(body.orbit(), body.mFootPosition(), unitVec_, 0);
        return -1;
    }
    const int column = truncateToInt(body.mFootPosition().x() - plan->lowerBound.x());
    const int row = truncateToInt(body.mFootPosition().y() - plan->lowerBound.y());
    const int target = velocity > 0 ? column + 1 : column - 1;

    int footHeight = row;
    bool falls = false;
    // Row - 1 is the row under the foot. With row 10 and target rows 9 to 11 solid, the first
    // clear row is 12 and the foot goes to 13; with rows 9 to 13 solid the foot stays put.
    if (plan->solid(target, row - 1)) {
        // Climb: rest on the lowest clear row among the next four.
        int clearRow = -1;
        for (int r = row; r <= row + 3; ++r) {
            if (!plan->solid(target, r)) {
                clearRow = r;
                break;
            }
        }
        if (clearRow < 0) {
            return 0;  // a wall of four rows or more
        }
        footHeight = clearRow + 1;
    } else {
        // Descend onto the highest solid row two to four rows down, or fall.
        int solidRow = -1;
        // Row - 1 is already known to be clear. With row 10 and the nearest solid row at 7 the
        // foot goes to 8; nothing solid down to row 6 is a fall.
        for (int r = row - 2; r >= row - 4; --r) {
            if (plan->solid(target, r)) {
                solidRow = r;
                break;
            }
        }
        if (solidRow >= 0) {
            footHeight = solidRow + 1;
        } else {
            falls = true;
        }
    }
    footPos_.setYValue(static_cast<float>(target + truncateToInt(plan->lowerBound.x())),
                       static_cast<float>(footHeight + truncateToInt(plan->lowerBound.y())));
    body.setFootPosition(footPos_);
    if (falls) {
        // The orbit starts from the foot position just stored, one column out at the old height.
        // Clearing the plan makes the next call search for one again.
        setupOrbit(body.orbit(), body.mFootPosition(), unitVec_, 0);
        body.setMCurrentPlan(nullptr);
        return -1;
    }
    return 1;
}

// Takes x and y relative to the plan. It finds the first clear row above the ground in that
// column, then slopes the result between the nearest columns on both sides whose ground is not
// level with it.
float SkarnelPhysicSystem::getYOnPlan(const BitmapVolume& plan, float x, float y) {
    const int column = truncateToInt(x);
    int ground = truncateToInt(y);
    if (plan.solid(column, ground)) {
        while (ground < plan.height && plan.solid(column, ground)) {
            ++ground;
        }
    } else {
        if (ground > plan.height) {
            ground = plan.height;  // the rows above the plan are clear anyway
        }
        while (ground >= 0 && !plan.solid(column, ground)) {
            --ground;
        }
        ++ground;
    }
    int left = column - 1;
    int answer = 0;
    // Change answers 2 outside the plan's columns, so both searches end at the edges at the
    // latest.
    while ((answer = Change(plan, left, ground)) == 0) {
        --left;
    }
    const float leftHeight = static_cast<float>(answer == 1 ? ground + 1 : ground);
    int right = column + 1;
    while ((answer = Change(plan, right, ground)) == 0) {
        ++right;
    }
    const float rightHeight = static_cast<float>(answer == 1 ? ground + 1 : ground);
    // With ground 10, a left end two columns away at 11 and a right end three away at 10, t is 2/5
    // and the height 10.6. The ends are at least two columns apart, so the divisor is never 0.
    const float t = static_cast<float>(column - left) / static_cast<float>(right - left);
    return rightHeight * t + (1 - t) * leftHeight;
}

// Compares column x with ground height y: 0 means level and lets getYOnPlan search on, while any
// other answer stops it. The early returns keep the reads below within the plan's rows.
int SkarnelPhysicSystem::Change(const BitmapVolume& plan, int x, int y) {
    if (x < 0 || x >= plan.width) {
        return 2;
    }
    if (y - 1 < 0) {
        return -1;
    }
    if (y - 2 < 0) {
        return -2;
    }
    if (y + 1 >= plan.height) {
        return 1;
    }
    const bool here = plan.solid(x, y);
    const bool below = plan.solid(x, y - 1);
    if (!here) {
        if (below) {
            return 0;  // the ground there is at the same height
        }
        return plan.solid(x, y - 2) ? -1 : 2;
    }
    return plan.solid(x, y + 1) ? 1 : 2;
}

void SkarnelPhysicSystem::setUpdirection(GamePlayer& body) {
    std::shared_ptr<BitmapVolume> plan = body.mCurrentPlan();
    if (plan == nullptr) {
        plan = planContaining(body.mFootPosition());
        body.setMCurrentPlan(plan);
        if (plan == nullptr) {
            return;
        }
    }
    const Vector2 foot = body.mFootPosition();
    const auto sample = [&](int side) {
        // The farthest usable column wins, which gives the slope its longest base; with none
        // usable, the side counts as level with the foot.
        for (int n = 4; n >= 1; --n) {
            const float x = foot.x() + static_cast<float>(side * n);
            const float column = x - plan->lowerBound.x();
            if (column < 0 || !(column < static_cast<float>(plan->width))) {
                continue;
            }
            const float height = getYOnPlan(*plan, column, foot.y() - plan->lowerBound.y());
            if (height >= 1 && height < static_cast<float>(plan->height)) {
                return Vector2(x, height + plan->lowerBound.y());
            }
        }
        return Vector2(foot.x() + static_cast<float>(side), foot.y());
    };
    Vector2 left = sample(sign(-1));
    Vector2 right = sample(1);
    // These keep the samples as found, before a side more than 9 points above or below the foot is
    // replaced by the foot itself.
    body.mA1().set(left);
    body.mA2().set(right);
    const auto nearFoot = [&](const Vector2& point) {
        return !(point.y() < foot.y() - 9) && !(point.y() > foot.y() + 9);
    };
    if (!nearFoot(left)) {
        left.set(foot);
    }
    if (!nearFoot(right)) {
        right.set(foot);
    }
    // The direction runs from right to left: (96, 52) and (104, 48) give (-8, 4), about (-0.89,
    // 0.45) at unit length. If both sides fell back to the foot it is (0, 0), which normalize
    // leaves alone.
    left.subtract(right);
    left.normalize();
    body.mDirection().set(left);
}

}  // namespace tavix
