#!/usr/bin/env python3
"""scripts/kept-interface on a small tree of its own, with the programs' symbols given as nm lists
them: the constructs that fooled its reading of C++ (a constructor's list with braces, a lambda
as a default argument and as a field, a nested class defined apart, overloads, a member
template, one called with a lambda made in another member template's lambda, virtual members)
must not, and each kind of mismatch is found, once.
    KeptInterfaceTest.py SOURCE_FOLDER
"""
import os
import subprocess
import sys
import tempfile

HEADER = '''#pragma once
// A screen for the check.

#include <functional>

namespace tavix::demo {

class Base {
public:
    virtual ~Base() = default;
    virtual void hook() {}
};

class Screen : public Base {
public:
    Screen() : a_{1}, b_(2) {}  // braces in the list
    void hook() override;
    void draw();
    int count() const { return a_; }
    int count(int x) const;
    bool operator==(const Screen& other) const;
    static Screen* make(std::function<void()> done = [] {});
    std::function<void(int)> onTap = [](int) { return; };
    template <class T>
    T as() const {
        return T{};
    }
    template <class Function>
    static void guarded(const char* name, Function&& function) {
        function();
    }
    class Panel;

private:
    void helper();
    int a_, b_;

public:
    // The part of this class's interface that only the tests use.
    void seen();
    void probe();

    // The rest of this class's interface, which the game does not use.
    void unused();
    void standin();  // the stand-in and the tests
    void tested();
};

class Screen::Panel {
public:
    void touch();
};

// The game does not use this class.
class Spare {
public:
    void idle();
};

class Unsaid {
public:
    void idle();
};

class Misplaced {
public:
    void draw();

    // The rest of this class's interface, which the game does not use.
    void unused();

private:
    int field_ = 0;
};

}  // namespace tavix::demo
'''

SOURCE = '''#include "demo/Screen.h"

namespace tavix::demo {

void Screen::draw() {}
int Screen::count(int x) const { return x + a_; }

void Screen::probe() {}

// The part of this class's interface that only the tests use.

void Screen::seen() {}

// The rest of this class's interface, which the game does not use.

void Screen::unused() {}

}  // namespace tavix::demo
'''

GAME = '''0000000000001000 T tavix::demo::Screen::Screen()
0000000000001000 T tavix::demo::Screen::hook()
0000000000001000 W tavix::demo::Screen::draw()
0000000000001000 T tavix::demo::Screen::count(int) const
0000000000001000 T tavix::demo::Screen::operator==(tavix::demo::Screen const&) const
0000000000001000 T tavix::demo::Screen::make(std::function<void ()>)
0000000000001000 t tavix::demo::Screen::make(std::function<void ()>)::$_0::operator()() const
0000000000001000 T tavix::demo::Screen::helper()
0000000000001000 T tavix::demo::Screen::seen()
0000000000001000 t void tavix::demo::Screen::guarded<tavix::demo::Screen::later<main::$_0>(main::$_0)::{lambda()#1}::operator()()::{lambda()#1}>(char const*, tavix::demo::Screen::later<main::$_0>(main::$_0)::{lambda()#1}::operator()()::{lambda()#1}&&)
0000000000001000 T tavix::demo::Screen::Panel::touch()
0000000000001000 T tavix::demo::Misplaced::draw()
0000000000001000 V vtable for tavix::demo::Screen
'''

TESTS = '''0000000000001000 W tavix::demo::Screen::count() const
0000000000001000 W int tavix::demo::Screen::as<int>() const
0000000000001000 T tavix::demo::Screen::probe()
0000000000001000 T tavix::demo::Screen::standin()
0000000000001000 T tavix::demo::Screen::tested()
'''

TOOLS = '''0000000000001000 T tavix::demo::Screen::standin()
'''

EXPECTED = [
    'src/demo/Screen.h:19: tavix::demo::Screen::count() const [live] is not reached by the game, only by the tests',
    'src/demo/Screen.h:24: tavix::demo::Screen::as() const [live] is not reached by the game, only by the tests',
    'src/demo/Screen.h:40: tavix::demo::Screen::seen() [tests] is reached by the game',
    'src/demo/Screen.h:41: tavix::demo::Screen::probe() [tests] is defined at src/demo/Screen.cpp:8 '
    'in the live part of that file',
    'src/demo/Screen.h:46: tavix::demo::Screen::tested() [kept] is used by the tests only',
    'src/demo/Screen.h:62: tavix::demo::Unsaid::idle() [live] is not reached by the game, nor by the tests '
    '(the game uses nothing of this class: it may say so above it instead)',
    'src/demo/Screen.h:65: tavix::demo::Misplaced has a private or protected section under its tests\' line '
    'or kept line',
]


def main():
    source_folder = sys.argv[1]
    with tempfile.TemporaryDirectory() as tree:
        os.makedirs(os.path.join(tree, 'src', 'demo'))
        files = {'src/demo/Screen.h': HEADER, 'src/demo/Screen.cpp': SOURCE,
                 'game.txt': GAME, 'tests.txt': TESTS, 'tools.txt': TOOLS}
        for name, text in files.items():
            with open(os.path.join(tree, name), 'w') as f:
                f.write(text)
        run = subprocess.run([sys.executable, os.path.join(source_folder, 'scripts', 'kept-interface'),
                              '--root', tree, '--symbols'] + [os.path.join(tree, n) for n in
                                                              ('game.txt', 'tests.txt', 'tools.txt')],
                             capture_output=True, text=True)
    lines = run.stdout.splitlines()
    found = lines[:-1]
    failures = 0
    if run.returncode != 1:
        print(f'FAIL: the check exited {run.returncode}, not 1\n{run.stderr}')
        failures += 1
    for line in EXPECTED:
        if line not in found:
            print(f'FAIL: not said: {line}')
            failures += 1
    for line in found:
        if line not in EXPECTED:
            print(f'FAIL: said wrongly: {line}')
            failures += 1
    if not lines or not lines[-1].startswith(f'{len(EXPECTED)} mismatches'):
        print(f'FAIL: the last line: {lines[-1] if lines else "(none)"}')
        failures += 1
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
