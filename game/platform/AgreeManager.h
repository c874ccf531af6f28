// Terms agreement decision. Placeholder until the agreement screen lands: never due.
#pragma once

class AgreeManager {
public:
    static AgreeManager* getInstance();
    // Replaced by the agreement issue's AgreeManager: the Korean-device and stored-values rule.
    bool is_AgreeSceneView() const { return false; }

private:
    AgreeManager() = default;
};
