// Cross-promotion list state. Placeholder until the cross-promotion issue: the list is never ready.
#pragma once

class MoreManager {
public:
    static MoreManager* getInstance();
    // Replaced by the real readiness rule of the fetched list.
    bool isMoreViewOk() const { return false; }

private:
    MoreManager() = default;
};
