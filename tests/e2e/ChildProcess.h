// How the tests' harnesses start the program under test and end what they started: waiting for
// a child with a timeout, ending it at once, and ending a process group (a server, a window
// manager with its D-Bus session, a compositor) politely first and for certain after. Every wait
// is bounded, so that a broken installation fails a test instead of hanging it.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// Milliseconds of the monotonic clock, for deadlines.
int64_t MonotonicMs();

// Starts Path with Args after it and exactly Env as its environment; what it writes goes to the
// test's own output. -1 when it could not be started.
pid_t StartChild(const std::string& Path, const std::vector<std::string>& Args, std::vector<std::string> Env);

// Waits up to TimeoutMs for the child Pid to end. Once it ended, Pid is -1 and the result its
// exit code, or -1 when a signal ended it; -1 also when it still runs (Pid kept).
int WaitForChildExit(pid_t& Pid, int TimeoutMs);
// Whether the child Pid still runs; one that ended is reaped and Pid becomes -1.
bool ChildRunning(pid_t& Pid);
// Ends the child Pid at once (SIGKILL) and reaps it; Pid becomes -1.
void KillChild(pid_t& Pid);
// Ends the process group the child Pid leads at once, as a crash would (SIGKILL to the group),
// and reaps the leader; Pid becomes -1.
void KillChildGroup(pid_t& Pid);
// Ends the process group the child Pid leads, the leader included: SIGTERM to the group, and
// SIGKILL to it when the leader has not ended within GraceMs. Then waits (a bounded while) until
// every member is gone: a D-Bus session's daemon and the services it started must not outlive
// the folders they write to. Pid becomes -1.
void EndChildGroup(pid_t& Pid, int GraceMs = 5000);
