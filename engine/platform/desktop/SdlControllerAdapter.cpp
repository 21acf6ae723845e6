/*
 * Follows one SDL controller at a time and queues its changes on the InputSystem. Translate is the
 * entry: a device event opens or closes the controller, and axis and button events pass when their
 * instance id equals m_instance. An m_instance of -1 means no controller, while m_pad is set only
 * if OpenDevice opened the handle here. When the controller in use goes, Close must reset both
 * before OpenAnother runs, because OpenDevice refuses while one is in use.
 */
#include "engine/platform/desktop/SdlControllerAdapter.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace engine {
namespace {

// Count stands for an axis the engine has no value for; Translate then drops the event.
ControllerAxis AxisFromSdl(Uint8 axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return ControllerAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return ControllerAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return ControllerAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return ControllerAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return ControllerAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return ControllerAxis::TriggerRight;
    default:
        return ControllerAxis::Count;
    }
}

// As with the axes, Count marks a button without a counterpart, which Translate consumes but does
// not queue.
ControllerButton ButtonFromSdl(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return ControllerButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return ControllerButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return ControllerButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return ControllerButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return ControllerButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return ControllerButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return ControllerButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return ControllerButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return ControllerButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return ControllerButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return ControllerButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return ControllerButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return ControllerButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return ControllerButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return ControllerButton::DPadRight;
    default:
        return ControllerButton::Count;
    }
}

} // namespace

SdlControllerAdapter::~SdlControllerAdapter() {
    if (m_pad) SDL_GameControllerClose(m_pad);
}

float SdlControllerAdapter::AxisValue(Uint8 sdlAxis, Sint16 value) {
    // Sint16 reaches one step further down than up, so each sign has its own divisor: -32768 gives
    // exactly -1 and 32767 exactly 1.
    float v = value < 0 ? float(value) / 32768.0f : float(value) / 32767.0f;
    // SDL's sticks count y downwards; the game's screen counts it upwards.
    if (sdlAxis == SDL_CONTROLLER_AXIS_LEFTY || sdlAxis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
    if (sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        v = std::max(v, 0.0f);
    return std::clamp(v, -1.0f, 1.0f);
}

void SdlControllerAdapter::Shutdown() {
    if (m_pad) SDL_GameControllerClose(m_pad);
    // Cleared so that the destructor, which runs after DesktopWindow has quit the subsystem, does
    // not close the handle a second time.
    m_pad = nullptr;
    m_instance = -1;
}

void SdlControllerAdapter::Attach(SDL_JoystickID instance, InputSystem* input) {
    // m_pad stays null after this, so neither Close nor the destructor closes a controller that
    // was opened elsewhere.
    if (m_pad) {
        SDL_GameControllerClose(m_pad);
        m_pad = nullptr;
    }
    m_instance = instance;
    if (input) input->QueueControllerConnected(true);
}

void SdlControllerAdapter::OpenDevice(int deviceIndex, InputSystem* input) {
    // The first controller stays in use; one plugged in later is passed over until OpenAnother
    // looks for it.
    if (m_instance >= 0 || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(Str("desktop: controller ", deviceIndex, " does not open: ", SDL_GetError()));
        return;
    }
    m_pad = pad;
    // Later events name the controller by instance id, not by device index, which can shift as
    // devices come and go.
    m_instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    const char* name = SDL_GameControllerName(pad);
    Log::Info(Str("desktop: controller connected: ", name ? name : "unnamed"));
    if (input) input->QueueControllerConnected(true);
}

void SdlControllerAdapter::Close(InputSystem* input) {
    if (m_pad) SDL_GameControllerClose(m_pad);
    m_pad = nullptr;
    m_instance = -1;
    if (input) input->QueueControllerConnected(false);
    Log::Info("desktop: controller disconnected");
}

void SdlControllerAdapter::OpenAnother(InputSystem* input) {
    // An attached controller can be removed by an event while SDL's controller subsystem is not
    // running; there are no devices to list then.
    if (!(SDL_WasInit(SDL_INIT_GAMECONTROLLER) & SDL_INIT_GAMECONTROLLER)) return;
    // A device that is no game controller or fails to open leaves m_instance at -1, so the search
    // goes on to the next index.
    for (int i = 0; i < SDL_NumJoysticks() && m_instance < 0; ++i)
        OpenDevice(i, input);
}

bool SdlControllerAdapter::Translate(const SDL_Event& e, InputSystem* input) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        OpenDevice(e.cdevice.which, input); // which: the device index
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (m_instance >= 0 && e.cdevice.which == m_instance) { // which: the instance id
            Close(input);
            // Queued after the disconnect from Close, so the input system sees false and then true
            // when another controller takes over.
            OpenAnother(input);
        }
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        const ControllerAxis axis = AxisFromSdl(e.caxis.axis);
        if (input && e.caxis.which == m_instance && axis != ControllerAxis::Count)
            input->QueueControllerAxis(axis, AxisValue(e.caxis.axis, e.caxis.value));
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const ControllerButton button = ButtonFromSdl(e.cbutton.button);
        if (input && e.cbutton.which == m_instance && button != ControllerButton::Count)
            input->QueueControllerButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    default:
        return false;
    }
}

} // namespace engine
