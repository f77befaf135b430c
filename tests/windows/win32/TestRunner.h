// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sstream>
#include <string>
#include <vector>

// The Win32 test programs' own runner, as they have no Qt: named cases run in order, checks that say where they
// failed and, inside a table of rows, in which row. The exit status is the number of failed cases.
namespace TestRunner {

struct Case
{
    const char* name;
    void (*run)();
};

// Names the row the checks that follow belong to, until it goes.
class Row
{
public:
    explicit Row(std::string name);
    ~Row();
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
};

void fail(const char* file, int line, const std::string& what);
std::string text(const std::wstring& wide);
int run(const std::vector<Case>& cases);

template <typename T> std::string describe(const T& value)
{
    std::ostringstream out;
    if constexpr (std::is_same_v<T, std::wstring>)
        out << '"' << text(value) << '"';
    else if constexpr (std::is_same_v<T, bool>)
        out << (value ? "true" : "false");
    else
        out << value;
    return out.str();
}

} // namespace TestRunner

#define CHECK(condition)                                                                                               \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            TestRunner::fail(__FILE__, __LINE__, #condition);                                                          \
    } while (false)

#define CHECK_EQUAL(actual, expected)                                                                                  \
    do {                                                                                                               \
        const auto& actualValue = (actual);                                                                            \
        const auto& expectedValue = (expected);                                                                        \
        if (!(actualValue == expectedValue))                                                                           \
            TestRunner::fail(__FILE__, __LINE__,                                                                       \
                             std::string(#actual) + " is " + TestRunner::describe(actualValue) + ", not " +            \
                                 TestRunner::describe(expectedValue));                                                 \
    } while (false)
