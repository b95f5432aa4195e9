/*
 * Finds the id by asking the comparable for ITApiObj and, only without that interface, going from
 * the task comparable through its task object to the base task.
 */
#include "validators/ComparableToApiId.h"

#include "framework/ComPtr.h"

namespace zq {

bool ComparableToApiId(IMORBComparable* comparable, ApiId& id) {
    if (!comparable) return false;
    fw::ComPtr<IMORBComparable> object(comparable);
    // This answer is final: a reference whose id cannot be read does not go on to the task route.
    if (auto apiObj = object.try_query<ITApiObj>()) return ITApiObj2ApiId(apiObj.get(), id);

    auto taskComparable = object.try_query<ITaskComparable>();
    if (!taskComparable) return false;
    fw::ComPtr<ITskTaskObject> taskObject;
    if (FAILED(taskComparable->GetTaskObject(taskObject.put())) || !taskObject) return false;
    fw::ComPtr<ITskBaseTask> task;
    if (FAILED(taskObject->GetBaseTask(task.put())) || !task) return false;
    return CTskIdsTranslator::ITskBaseTask2ApiId(task.get(), id);
}

}  // namespace zq
