#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tavrel {

// One of a segment's four system variables: a named float that expressions read.
struct SystemVariable {
    std::string_view name;
    float value = 0.0f;
};

// DELTA_TIME, CLOCK, TIME and DATE of one segment, all starting at 0.0.
class SystemVariables {
public:
    enum Index : int16_t { DELTA_TIME, CLOCK, TIME, DATE, COUNT };

    SystemVariables()
        : variables_{{{"DELTA_TIME"}, {"CLOCK"}, {"TIME"}, {"DATE"}}} {}
    SystemVariables(const SystemVariables&) = delete;
    SystemVariables& operator=(const SystemVariables&) = delete;

    SystemVariable& operator[](Index index) { return variables_[index]; }
    const SystemVariable& operator[](Index index) const { return variables_[index]; }

    // The variable of that exact (upper-case) name, or null.
    SystemVariable* find(std::string_view name) {
        for (SystemVariable& variable : variables_) {
            if (variable.name == name) return &variable;
        }
        return nullptr;
    }

private:
    std::array<SystemVariable, COUNT> variables_;
};

}  // namespace tavrel
