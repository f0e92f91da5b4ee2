#!/usr/bin/env python3
"""scripts/run on a scratch tree of its own, whose build holds this build's client and stand-in
(nothing to install, nothing to build).
    RunStandinTest.py shares SOURCE_FOLDER TAVIX TAVIX_STANDIN
three clients of one data root share one stand-in; whatever else the stand-in was started with,
killed with SIGKILL, does not take it from the clients. A quit signal sent to a scripts/run
(SIGTERM, SIGINT or SIGHUP, as kill, a process manager or a closed terminal sends it) is its
client's quit: the client ends cleanly, and the others play on with the stand-in; it stops once
the last client has exited. The clients run in a window of the offscreen video, until they are
quit.
    RunStandinTest.py start-failures SOURCE_FOLDER TAVIX
a stand-in that ends before it is ready, or is not ready in time, stops the scripts/run before
its client, which says why with the stand-in's own last words; none is left running.
    RunStandinTest.py interrupted SOURCE_FOLDER TAVIX TAVIX_STANDIN
a quit signal (SIGINT, SIGTERM, SIGHUP) sent to a scripts/run that has not yet become its client
ends it at once, by that signal, with what it started: the install or the build and what runs
under them, a wait for the stand-ins' lock, a stand-in still starting (then forgotten). SIGINT at
moments spread over the start of the real client and stand-in ends it too, whatever it has become
by then, and leaves no stand-in running.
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
    """(pid, parent, session, name) of every process, less those that end while they are looked at."""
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
            found.append((int(entry), int(fields[1]), int(fields[3]), name))
    return found


def default_quit_signals():
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, signal.SIG_DFL)


def child_named(parent, name):
    return next((pid for pid, up, _, n in processes() if up == parent and n == name), None)


def name_of(pid):
    try:
        with open('/proc/%d/comm' % pid) as f:
            return f.read().strip()
    except OSError:
        return None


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


class ScratchTree:
    """The scratch tree: scripts/run of the source, stubs for what it installs and builds, and the
    client and stand-in given; its data root; the output of each scripts/run it started."""

    def __init__(self, source, tavix, standin):
        self.folder = tempfile.mkdtemp(prefix='tavix-run-test-')
        for folder in ('scripts', 'bin', 'build/release/app', 'build/release/tools/standin'):
            os.makedirs(os.path.join(self.folder, folder))
        os.symlink(os.path.join(source, 'scripts', 'run'), os.path.join(self.folder, 'scripts', 'run'))
        for stub in ('scripts/deps.sh', 'bin/cmake'):  # nothing to install or build
            self.write(stub, '#!/bin/sh\n')
        open(os.path.join(self.folder, 'build/release/build.ninja'), 'w').close()
        os.symlink(tavix, os.path.join(self.folder, 'build/release/app/tavix'))
        if standin is not None:
            os.symlink(standin, os.path.join(self.folder, 'build/release/tools/standin/tavix-standin'))
        self.root = os.path.join(self.folder, 'root')
        self.shared = os.path.join(self.root, 'standin-run')
        self.mark = os.path.join(self.folder, 'mark')  # where a stub names a process of its own
        self.closing = []  # files the test holds open (and locked) until the tree goes
        self.environment = {k: v for k, v in os.environ.items()
                            if k not in ('TAVIX_REAL_HOSTS', 'TAVIX_VERBOSE', 'DBUS_SESSION_BUS_ADDRESS')}
        self.environment.update({
            'PATH': os.path.join(self.folder, 'bin') + ':' + os.environ.get('PATH', '/usr/bin:/bin'),
            'TAVIX_ROOT': self.root,
            # in a window (the offscreen video, drawn without GL), which goes on until it is quit
            'TAVIX_HEADLESS': '0', 'SDL_VIDEODRIVER': 'offscreen', 'SDL_AUDIODRIVER': 'dummy',
            'SDL_RENDER_DRIVER': 'software', 'SDL_FRAMEBUFFER_ACCELERATION': '0',
            'TAVIX_TEST_MARK': self.mark,
            # a quit is ended only when it hangs, however busy the machine: a clean quit ends by itself
            'TAVIX_QUIT_BOUND': '600',
        })
        self.scripts = []

    def write(self, name, text):
        """An executable file of the tree."""
        with open(os.path.join(self.folder, name), 'w') as f:
            f.write(text)
        os.chmod(os.path.join(self.folder, name), 0o755)

    def start(self, name):
        """A scripts/run, its output to a file of its name."""
        with open(os.path.join(self.folder, name + '.txt'), 'w') as output:
            # the quit signals as a terminal gives them, whatever this test was started with
            script = subprocess.Popen([os.path.join(self.folder, 'scripts', 'run')], env=self.environment,
                                      stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                                      preexec_fn=default_quit_signals)
        self.scripts.append((name, script))
        return script

    def output(self, name):
        with open(os.path.join(self.folder, name + '.txt')) as f:
            return f.read()

    def print_outputs(self):
        for name, _ in self.scripts:
            print('--- %s scripts/run:\n%s' % (name, self.output(name)))

    def remove(self):
        for held in self.closing:
            held.close()
        for _, script in self.scripts:
            if script.poll() is None:
                script.kill()
                script.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def standins_of(tree):
    """The stand-ins running on the tree's data root."""
    def of_this_root(pid):
        try:
            with open('/proc/%d/cmdline' % pid) as f:
                return tree.root in f.read()
        except OSError:
            return False
    return [pid for pid, _, _, name in processes() if name == 'tavix-standin' and of_this_root(pid)]


def shares_one_standin(tree, started):
    def run(name):
        """A scripts/run, and its client once it has started (the script's own process, or a child)."""
        script = tree.start(name)
        def client_started():
            if script.poll() is not None:
                raise Failure('%s scripts/run ended, with status %d' % (name, script.returncode))
            return script.pid if name_of(script.pid) == 'tavix' else child_named(script.pid, 'tavix')
        client = Process(wait_until(name + "'s client started", client_started))
        started.append(client)
        return script, client

    def quit(name, script, client, number):
        """The signal to the scripts/run (not to its client), once the client takes it as a quit."""
        what = 'the %s client, by %s to its scripts/run,' % (name, signal.Signals(number).name)
        wait_until(what + ' takes a quit', lambda: client.catches(number))
        script.send_signal(number)
        client.await_end(what + ' quit')
        if script.wait(TIMEOUT) != 0:
            raise Failure('%s did not quit cleanly (status %d)' % (what, script.returncode))

    def the_standin():
        with open(os.path.join(tree.shared, 'pid')) as f:
            return int(f.read())

    def standins():
        return standins_of(tree)

    def clients_hold_their_lock():
        with open(os.path.join(tree.shared, 'clients'), 'a') as f:
            try:
                fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                return True
            fcntl.flock(f, fcntl.LOCK_UN)
            return False

    first_script, first = run('first')
    shared_standin = Process(the_standin())
    started.append(shared_standin)
    others = [(name,) + run(name) for name in ('second', 'third')]
    if the_standin() != shared_standin.pid or standins() != [shared_standin.pid]:
        raise Failure('a later client has a stand-in of its own: %s' % standins())

    # Whatever the stand-in was started with in its session (a keeper, a watcher) killed with
    # SIGKILL: the clients alone keep it.
    own_session = next(session for pid, _, session, _ in processes() if pid == shared_standin.pid)
    for pid, _, session, _ in processes():
        if session == own_session and pid != shared_standin.pid:
            os.kill(pid, signal.SIGKILL)

    # A quit signal to a scripts/run ends its client cleanly (a signal that reached only the
    # script would leave the client playing, holding the stand-in); the others play on.
    for (name, script, client), number in zip(others, (signal.SIGINT, signal.SIGHUP)):
        quit(name, script, client, number)
    if not first.running():
        raise Failure('the first client ended with another')
    if not clients_hold_their_lock():
        raise Failure("the first client's lock went with another client")
    if not shared_standin.running() or not os.path.exists(os.path.join(tree.shared, 'pid')):
        raise Failure('the stand-in stopped under the first client')

    # The last client quits: the stand-in stops, and is forgotten.
    quit('first', first_script, first, signal.SIGTERM)
    shared_standin.await_end('the stand-in stopped with the last client')
    if os.path.exists(os.path.join(tree.shared, 'pid')) or os.path.exists(os.path.join(tree.shared, 'ready')):
        raise Failure('the stand-in ended without being forgotten')
    wait_until('the clients file let go', lambda: not clients_hold_their_lock())
    print('scripts/run shares one stand-in until its last client exits, and a quit sent to it is its client\'s')


def start_failures(tree, started):
    # Stand-ins that say something on their console, then end or hang.
    cases = [
        ('ends', 'echo "tavix-standin: no world here" >&2\nexit 3\n',
         ['ended before it was ready (exit status 3)', 'no world here']),
        ('hangs', 'echo $$ > "$TAVIX_ROOT/stuck"\necho "tavix-standin: still reading the world" >&2\nexec sleep 600\n',
         ['was not ready within 30 s', 'still reading the world']),
    ]
    standin = 'build/release/tools/standin/tavix-standin'
    for name, body, said in cases:
        if os.path.lexists(os.path.join(tree.folder, standin)):
            os.remove(os.path.join(tree.folder, standin))
        tree.write(standin, '#!/bin/sh\n' + body)
        script = tree.start(name)
        try:
            status = script.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            client = child_named(script.pid, 'tavix')
            if client is not None:
                os.kill(client, signal.SIGKILL)
            raise Failure('scripts/run with a stand-in that %s started its client' % name)
        if status == 0:
            raise Failure('scripts/run with a stand-in that %s ended as if it had played' % name)
        output = tree.output(name)
        missing = [words for words in said if words not in output]
        if missing:
            raise Failure('scripts/run with a stand-in that %s does not say %s' % (name, missing))
        if os.path.exists(os.path.join(tree.shared, 'pid')):
            raise Failure('scripts/run still names the stand-in that %s' % name)
        stuck = os.path.join(tree.root, 'stuck')
        if os.path.exists(stuck):
            with open(stuck) as f:
                pid = int(f.read())
            os.remove(stuck)
            if any(p == pid for p, _, _, _ in processes()):
                os.kill(pid, signal.SIGKILL)
                raise Failure('the stand-in that %s was left running' % name)
    print('scripts/run says why its stand-in did not start')


def interrupted(source, tavix, standin, started):
    quits = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)

    def ends_by(tree, name, script, number):
        try:
            status = script.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure('%s: scripts/run still runs after %s' % (name, signal.Signals(number).name))
        if status != -number:
            raise Failure('%s: scripts/run ended with status %d, not by %s' % (name, status, signal.Signals(number).name))
        if child_named(script.pid, 'tavix') is not None or name_of(script.pid) == 'tavix':
            raise Failure('%s: the client started' % name)

    def marked(tree, what):
        """The process a stub wrote into the mark file, once it has."""
        def read():
            try:
                with open(tree.mark) as f:
                    text = f.read()
            except OSError:
                return None
            return int(text) if text.endswith('\n') else None
        process = Process(wait_until(what, read))
        started.append(process)
        return process

    # A step that runs something of its own under it (as cmake runs ninja): the mark names that.
    under_a_step = '#!/bin/sh\nsleep 600 &\necho $! > "$TAVIX_TEST_MARK"\nwait\n'

    def installing(tree, name):
        tree.write('scripts/deps.sh', under_a_step)
        script = tree.start(name)
        return script, [marked(tree, 'the install under way')]

    def building(tree, name):
        tree.write('bin/cmake', '#!/bin/sh\n[ "$1" = --build ] || exit 0\n' + under_a_step[len('#!/bin/sh\n'):])
        script = tree.start(name)
        return script, [marked(tree, 'the build under way')]

    def waiting_for_the_lock(tree, name):
        os.makedirs(tree.shared, exist_ok=True)
        holder = open(os.path.join(tree.shared, 'lock'), 'w')
        fcntl.flock(holder, fcntl.LOCK_EX)  # another scripts/run looking for its stand-in
        tree.closing.append(holder)
        script = tree.start(name)
        wait_until('scripts/run waiting for the lock', lambda: child_named(script.pid, 'flock'))
        return script, []

    def standin_starting(tree, name):
        standin_file = os.path.join(tree.folder, 'build/release/tools/standin/tavix-standin')
        os.remove(standin_file)
        tree.write('build/release/tools/standin/tavix-standin',
                   '#!/bin/sh\necho $$ > "$TAVIX_TEST_MARK"\nexec sleep 600\n')
        script = tree.start(name)
        standin_process = marked(tree, 'the stand-in starting')
        wait_until('the stand-in named', lambda: os.path.exists(os.path.join(tree.shared, 'pid')))
        return script, [standin_process]

    moments = [('installing', installing), ('building', building), ('waiting for the lock', waiting_for_the_lock),
               ('the stand-in starting', standin_starting)]
    for moment, begin in moments:
        for number in quits:
            name = '%s, %s' % (moment, signal.Signals(number).name)
            tree = ScratchTree(source, tavix, standin)
            try:
                script, under = begin(tree, name.replace(' ', '-').replace(',', ''))
                script.send_signal(number)
                ends_by(tree, name, script, number)
                for process in under:
                    process.await_end('%s: what scripts/run started stopped with it' % name)
                if os.path.exists(os.path.join(tree.shared, 'pid')) or os.path.exists(os.path.join(tree.shared, 'ready')):
                    raise Failure('%s: scripts/run left its stand-in named' % name)
            except Failure:
                tree.print_outputs()
                raise
            finally:
                tree.remove()

    # SIGINT at moments spread over the start of the real client and stand-in (a chosen moment,
    # the one sleep of the test): scripts/run ends, or its client quits, and no stand-in is left.
    tree = ScratchTree(source, tavix, standin)
    try:
        for step in range(10):
            name = 'SIGINT %.2f s after the start' % (step * 0.15)
            script = tree.start('moment-%d' % step)
            time.sleep(step * 0.15)
            script.send_signal(signal.SIGINT)
            try:
                script.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                raise Failure('%s: scripts/run still runs' % name)
            wait_until(name + ': no stand-in left', lambda: not standins_of(tree))
            if os.path.exists(os.path.join(tree.shared, 'pid')):
                raise Failure('%s: a stand-in is still named' % name)
    except Failure:
        tree.print_outputs()
        raise
    finally:
        for pid in standins_of(tree):
            os.kill(pid, signal.SIGKILL)
        tree.remove()
    print('a quit signal ends scripts/run at once at every moment of its start, and what it started')


def main():
    case = sys.argv[1]
    paths = [os.path.abspath(path) for path in sys.argv[2:]]
    started = []  # the processes to stop should the test fail half-way
    if case == 'interrupted':
        try:
            interrupted(paths[0], paths[1], paths[2], started)
            return 0
        except Failure as failure:
            print('FAIL:', failure)
            return 1
        finally:
            for process in started:
                if process.running():
                    process.stop(signal.SIGKILL)
    tree = ScratchTree(paths[0], paths[1], paths[2] if case == 'shares' else None)
    try:
        if case == 'shares':
            shares_one_standin(tree, started)
        else:
            start_failures(tree, started)
        return 0
    except Failure as failure:
        print('FAIL:', failure)
        tree.print_outputs()
        return 1
    finally:
        for process in started:
            if process.running():
                process.stop(signal.SIGKILL)
        tree.remove()


if __name__ == '__main__':
    sys.exit(main())
