#include "runtime/GameObject.h"

GameObject::GameObject()
{
    AddVariable("gameObjID", &id);
    AssignVariable(varMap["sceneID"], std::pair<std::string, std::string*>("string", &sceneID));
    AssignVariable(varMap["prefabName"], std::pair<std::string, std::string*>("string", &prefabName));
    AssignVariable(varMap["gameObjName"], std::pair<std::string, std::string*>("string", &name));
    AssignVariable(varMap["tagName"], std::pair<std::string, std::string*>("string", &tag));
    AddVariable("isActive", &isActive);
    AddVariable("toBeDestroyed", &toBeDestroyed);
    AddVariable("parent", &parent);
    AddVariable("childrenID", &childrenID);
    AddVariable("familyID", &familyID);
    AssignVariable(varMap["dontDestroyOnLoad"], std::pair<std::string, bool*>("bool", &dontDestroyOnLoad));
}
