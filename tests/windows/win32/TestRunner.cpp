// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRunner.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>

namespace {
// Runs the cases in order, with two globals as the shared state: the open rows, which fail()
// prints outermost first, and a count of failed checks. A failed check does not stop its case.
std::vector<std::string> rows;
int failedChecks = 0;
} // namespace

namespace TestRunner {

Row::Row(std::string name)
{
    rows.push_back(std::move(name));
}

Row::~Row()
{
    rows.pop_back();
}

void fail(const char* file, int line, const std::string& what)
{
    ++failedChecks;
    std::string where;
    for (const std::string& row : rows)
        where += " [" + row + "]";
    std::printf("  FAIL%s %s:%d: %s\n", where.c_str(), file, line, what.c_str());
}

std::string text(const std::wstring& wide)
{
    // The length is given explicitly, so the size found here counts no terminator.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

int run(const std::vector<Case>& cases)
{
    int failedCases = 0;
    for (const Case& testCase : cases) {
        // The count runs on across cases: going from 2 to 5 here makes one failed case, not three.
        const int before = failedChecks;
        testCase.run();
        const bool passed = failedChecks == before;
        failedCases += passed ? 0 : 1;
        std::printf("%s %s\n", passed ? "PASS" : "FAIL", testCase.name);
        std::fflush(stdout);
    }
    std::printf("%zu cases, %d failed\n", cases.size(), failedCases);
    return failedCases;
}

} // namespace TestRunner
