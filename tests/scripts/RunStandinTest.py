#!/usr/bin/env python3
"""scripts/run on a scratch tree of its own, whose build holds this build's client and stand-in
(nothing to install, nothing to build): two clients of one data root share one stand-in; a
scripts/run killed with SIGKILL under its running client leaves the stand-in to that client, so
that the other client quitting does not stop it; it stops once the last client has exited.
The clients run in a window of the offscreen video, until they are quit.
    RunStandinTest.py SOURCE_FOLDER TAVIX TAVIX_STANDIN
"""
import fcntl
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 60  # a safety net for a broken test, never a measure


class Failure(Exception):
    pass


def wait_until(what, condition, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Failure('not within %d s: %s' % (timeout, what))
        time.sleep(0.01)


def processes():
    """(pid, parent, name) of every process, less those that end while they are looked at."""
    found = []
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % entry) as f:
                stat = f.read()
        except OSError:
            continue
        name = stat[stat.index('(') + 1:stat.rindex(')')]
        fields = stat[stat.rindex(')') + 2:].split()
        if fields[0] != 'Z':
            found.append((int(entry), int(fields[1]), name))
    return found


def child_named(parent, name):
    return next((pid for pid, up, n in processes() if up == parent and n == name), None)


class Process:
    """A process watched through a pidfd, which says when it has ended, whoever its parent is."""

    def __init__(self, pid):
        self.pid = pid
        self.fd = os.pidfd_open(pid)

    def running(self):
        return not select.select([self.fd], [], [], 0)[0]

    def await_end(self, what):
        if not select.select([self.fd], [], [], TIMEOUT)[0]:
            raise Failure('not within %d s: %s' % (TIMEOUT, what))

    def stop(self, signal_number):
        signal.pidfd_send_signal(self.fd, signal_number)

    def catches(self, signal_number):
        """Whether it has a handler of its own for the signal (a quit it would take cleanly)."""
        try:
            with open('/proc/%d/status' % self.pid) as f:
                caught = next(line for line in f if line.startswith('SigCgt:'))
        except (OSError, StopIteration):
            return False
        return bool(int(caught.split()[1], 16) >> (signal_number - 1) & 1)

    def quit(self, what):
        """SIGTERM once the program takes it as a quit; then its end."""
        wait_until(what + ' takes a quit', lambda: self.catches(signal.SIGTERM))
        self.stop(signal.SIGTERM)
        self.await_end(what + ' quit')


def main():
    source, tavix, standin = (os.path.abspath(path) for path in sys.argv[1:4])
    scratch = tempfile.mkdtemp(prefix='tavix-run-test-')
    started = []  # the processes to stop should the test fail half-way
    scripts = []
    try:
        for folder in ('scripts', 'bin', 'build/release/app', 'build/release/tools/standin'):
            os.makedirs(os.path.join(scratch, folder))
        os.symlink(os.path.join(source, 'scripts', 'run'), os.path.join(scratch, 'scripts', 'run'))
        for stub in ('scripts/deps.sh', 'bin/cmake'):  # nothing to install or build
            with open(os.path.join(scratch, stub), 'w') as f:
                f.write('#!/bin/sh\n')
            os.chmod(os.path.join(scratch, stub), 0o755)
        open(os.path.join(scratch, 'build/release/build.ninja'), 'w').close()
        os.symlink(tavix, os.path.join(scratch, 'build/release/app/tavix'))
        os.symlink(standin, os.path.join(scratch, 'build/release/tools/standin/tavix-standin'))

        root = os.path.join(scratch, 'root')
        shared = os.path.join(root, 'standin-run')
        environment = {k: v for k, v in os.environ.items()
                       if k not in ('TAVIX_REAL_HOSTS', 'TAVIX_VERBOSE', 'DBUS_SESSION_BUS_ADDRESS')}
        environment.update({
            'PATH': os.path.join(scratch, 'bin') + ':' + os.environ.get('PATH', '/usr/bin:/bin'),
            'TAVIX_ROOT': root,
            # in a window (the offscreen video, drawn without GL), which goes on until it is quit
            'TAVIX_HEADLESS': '0', 'SDL_VIDEODRIVER': 'offscreen', 'SDL_AUDIODRIVER': 'dummy',
            'SDL_RENDER_DRIVER': 'software', 'SDL_FRAMEBUFFER_ACCELERATION': '0',
        })

        def run(name):
            """A scripts/run, and its client once it has started."""
            output = open(os.path.join(scratch, name + '.txt'), 'w')
            script = subprocess.Popen([os.path.join(scratch, 'scripts', 'run')], env=environment,
                                      stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT)
            scripts.append((name, script))
            def client_started():
                if script.poll() is not None:
                    raise Failure('%s scripts/run ended, with status %d' % (name, script.returncode))
                return child_named(script.pid, 'tavix')
            client = Process(wait_until(name + "'s client started", client_started))
            started.append(client)
            return script, client

        def the_standin():
            with open(os.path.join(shared, 'pid')) as f:
                return int(f.read())

        def standins():
            def of_this_root(pid):
                try:
                    with open('/proc/%d/cmdline' % pid) as f:
                        return root in f.read()
                except OSError:
                    return False
            return [pid for pid, _, name in processes() if name == 'tavix-standin' and of_this_root(pid)]

        def clients_hold_their_lock():
            with open(os.path.join(shared, 'clients'), 'a') as f:
                try:
                    fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
                except BlockingIOError:
                    return True
                fcntl.flock(f, fcntl.LOCK_UN)
                return False

        first_script, first = run('first')
        shared_standin = Process(the_standin())
        started.append(shared_standin)
        second_script, second = run('second')
        if the_standin() != shared_standin.pid or standins() != [shared_standin.pid]:
            raise Failure('the second client has a stand-in of its own: %s' % standins())

        # The first scripts/run killed under its client; the second client quits.
        first_script.send_signal(signal.SIGKILL)
        first_script.wait()
        second.quit('the second client')
        if second_script.wait(TIMEOUT) != 0:
            raise Failure('the second client did not quit cleanly')
        if not first.running():
            raise Failure('the first client ended with its scripts/run')
        if not clients_hold_their_lock():
            raise Failure("the first client's lock went with its scripts/run")
        if not shared_standin.running() or not os.path.exists(os.path.join(shared, 'pid')):
            raise Failure('the stand-in stopped under the first client')

        # The last client quits: the stand-in stops, and is forgotten.
        first.quit('the first client')
        shared_standin.await_end('the stand-in stopped with the last client')
        wait_until('the stand-in forgotten', lambda: not os.path.exists(os.path.join(shared, 'pid'))
                   and not os.path.exists(os.path.join(shared, 'ready')))
        wait_until('its keeper gone', lambda: not clients_hold_their_lock())
        print('scripts/run shares one stand-in until its last client exits')
        return 0
    except Failure as failure:
        print('FAIL:', failure)
        for name, _ in scripts:
            with open(os.path.join(scratch, name + '.txt')) as f:
                print('--- %s scripts/run:\n%s' % (name, f.read()))
        return 1
    finally:
        for process in started:
            if process.running():
                process.stop(signal.SIGKILL)
        for _, script in scripts:
            if script.poll() is None:
                script.kill()
                script.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
