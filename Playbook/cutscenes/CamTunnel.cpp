/*
 * Flies the camera along a list of track points, moving it toward the current point each frame and
 * taking the next once it is close enough. Start looks up the camera and the CamAxis by handle and
 * resets the flight. Update then refreshes the borrowed pointers before it uses them, and either
 * follows the track or, once finished, only turns the camera. The look used on the way is also
 * passed to the CamAxis, whose endVecLookAt feeds the next view.
 */
#include "cutscenes/CamTunnel.h"

#include "cutscenes/CamAxis.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<CamTunnel>(), true);

const char* const cBehaviour = "CamTunnel";
const ZVector3    cWorldUp(0.0f, 1.0f, 0.0f);

} // namespace

CamTunnel::CamTunnel()
{
    Reflect();
}

// partnersSeenAt and missing are left out of the list, so a copy starts with no generation seen
// and keeps its own record of reports.
CamTunnel::CamTunnel(const CamTunnel& other)
    : Monobehaviour(other)
    , trackNumber(other.trackNumber)
    , changeRange(other.changeRange)
    , speed(other.speed)
    , lerpStr(other.lerpStr)
    , trackPoints(other.trackPoints)
    , cameraObject(other.cameraObject)
    , cameraTransform(other.cameraTransform)
    , finished(other.finished)
    , hold(other.hold)
    , camAxisObject(other.camAxisObject)
    , camAxis(other.camAxis)
{
    Reflect();
}

void CamTunnel::Reflect()
{
    AddVariable("trackNumber", &trackNumber);
    AddVariable("changeRange", &changeRange);
    AddVariable("speed", &speed);
    AddVariable("lerpStr", &lerpStr);
}

Component* CamTunnel::GetClass()
{
    return new CamTunnel();
}

Component* CamTunnel::Clone()
{
    return new CamTunnel(*this);
}

CamTunnel::~CamTunnel() = default;

void CamTunnel::Start()
{
    Interface::FactoryInterface* const factory = GetFactory();
    camAxisObject = factory->FindGameObjectHandleWithTag("camAxis");
    cameraObject = factory->FindGameObjectHandle("MainCamera");
    // The handles above are new, so the generation seen earlier no longer vouches for the cached
    // pointers.
    partnersSeenAt = 0;
    trackNumber = 0;
    finished = false;
}

// Looks the components up only when the store generation has moved on, which keeps the usual frame
// down to one comparison. It has to run before either pointer is used.
void CamTunnel::RefreshPartners()
{
    if (partnersSeenAt == Interface::storeGeneration)
    {
        return;
    }
    partnersSeenAt = Interface::storeGeneration;
    camAxis = ComponentOf<CamAxis>(camAxisObject);
    cameraTransform = ComponentOf<Transform>(cameraObject);
}

void CamTunnel::Update()
{
    // A held camera neither moves nor turns, and trackNumber and finished keep their values, so
    // the flight resumes where it stopped.
    if (hold)
    {
        return;
    }
    RefreshPartners();
    if (cameraTransform == nullptr || camAxis == nullptr)
    {
        missing.Report(cBehaviour, "\"MainCamera\" or the CamAxis on \"camAxis\": the camera stays where it is");
        return;
    }
    if (finished)
    {
        cameraTransform->LookAt(camAxis->endVecLookAt, false, cWorldUp);
        return;
    }
    FollowTrack();
}

void CamTunnel::FollowTrack()
{
    // A number the track does not hold (an empty track, a file's value)
    // ends the flight where the camera is.
    if (trackNumber < 0 || trackNumber >= static_cast<int>(trackPoints.size()))
    {
        finished = true;
        return;
    }
    const Transform* const point = ComponentOf<Transform>(trackPoints[static_cast<size_t>(trackNumber)]);
    if (point == nullptr)
    {
        missing.Report(cBehaviour, "track point with a Transform: the camera waits");
        return;
    }
    const float dt = ZTime::GetInstance().deltaTime;
    const ZVector3 target = point->m_position;
    // The step point lies speed * dt ahead, and the camera covers only the lerpStr share of that.
    // With speed 10, dt 0.02 and lerpStr 0.5, the step is 0.2 and the camera moves 0.1.
    const ZVector3 step = cameraTransform->m_position + (target - cameraTransform->m_position).Normalized() * speed * dt;
    cameraTransform->m_position = MathLib::Lerp(cameraTransform->m_position, step, lerpStr);
    const float distance = MathLib::Distance(target, cameraTransform->m_position);
    const ZVector3 look = step - camAxis->endVecLookAt;
    cameraTransform->LookAt(look, false, cWorldUp);
    CamAxis::SetLookAt(*camAxis, look);
    if (distance < changeRange)
    {
        // At most one point is taken per call. With three points, reaching 0 or 1 advances the
        // index, and reaching 2 ends the flight.
        if (trackNumber < static_cast<int>(trackPoints.size()) - 1)
        {
            ++trackNumber;
        }
        else
        {
            CamAxis::SetLookAt(*camAxis, step);
            finished = true;
        }
    }
}
