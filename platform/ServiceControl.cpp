/*
 * Asks systemd for a unit's state over a system bus connection opened for the one query, and hands
 * start and stop to systemctl as a separate program. A query first reads the unit file state and
 * goes on to the active state only when that gave an answer. Failed calls show up as empty
 * strings.
 */
#include "platform/ServiceControl.h"

#include <systemd/sd-bus.h>

#include <cstdlib>

#include "platform/ProgramStart.h"

namespace platform {

namespace {

constexpr const char* systemdService = "org.freedesktop.systemd1";
constexpr const char* systemdPath = "/org/freedesktop/systemd1";
constexpr const char* managerInterface = "org.freedesktop.systemd1.Manager";
constexpr const char* unitInterface = "org.freedesktop.systemd1.Unit";

// Takes a string that sd-bus allocated.
std::string takeString(char* text)
{
    std::string value = text != nullptr ? text : "";
    std::free(text);
    return value;
}

std::string unitFileState(sd_bus* bus, const std::string& unit)
{
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    std::string state;
    if (sd_bus_call_method(bus, systemdService, systemdPath, managerInterface, "GetUnitFileState", &error, &reply, "s",
            unit.c_str())
        >= 0) {
        const char* text = nullptr;
        if (sd_bus_message_read(reply, "s", &text) >= 0 && text != nullptr) {
            // The text belongs to the reply message, so it is copied before the reply is released.
            state = text;
        }
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return state;
}

std::string activeState(sd_bus* bus, const std::string& unit)
{
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    std::string state;
    // LoadUnit brings the unit into systemd's memory if need be, so a stopped unit has an object
    // path to ask as well.
    if (sd_bus_call_method(bus, systemdService, systemdPath, managerInterface, "LoadUnit", &error, &reply, "s",
            unit.c_str())
        >= 0) {
        const char* path = nullptr;
        if (sd_bus_message_read(reply, "o", &path) >= 0 && path != nullptr) {
            char* text = nullptr;
            // The second call reports into the same error object, so it is emptied first. The
            // reply must stay until that call is done, because path points into it.
            sd_bus_error_free(&error);
            if (sd_bus_get_property_string(bus, systemdService, path, unitInterface, "ActiveState", &error, &text) >= 0) {
                state = takeString(text);
            }
        }
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return state;
}

} // namespace

ServiceUnitState queryServiceUnit(const std::string& unit)
{
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0) {
        return {};
    }
    ServiceUnitState state;
    state.unitFileState = unitFileState(bus, unit);
    // LoadUnit also answers for a unit that has no file, and its state would read "inactive";
    // stopping here keeps both strings empty for it.
    if (!state.unitFileState.empty()) {
        state.activeState = activeState(bus, unit);
    }
    sd_bus_flush_close_unref(bus);
    return state;
}

bool startServiceUnit(const std::string& unit) { return startProgram({ "systemctl", "start", unit }); }

bool stopServiceUnit(const std::string& unit) { return startProgram({ "systemctl", "stop", unit }); }

} // namespace platform
