#pragma once
// Peers in other processes. A peer is this test executable started again with DDSCXX_PEER set
// to "<role> <type> <xcdr version> <seed> <count>"; it plays the role and exits with 0 when
// every sample was sent, or arrived intact, in order. Roles: ours-write, ours-read (this
// binding), c-write, c-read (libddsc's C API with idlc's types for the same IDL).

#include <sys/types.h>

#include <string>
#include <vector>

namespace ddscxx_test {

// The topic that the peer roles use for a type.
std::string peer_topic(const std::string& type);

// Plays a role in this process; the result is the peer's exit code.
int play_role(const std::string& role, const std::string& type, int xcdr_version, unsigned seed,
              int count);

pid_t spawn_peer(const std::string& role, const std::string& type, int xcdr_version, unsigned seed,
                 int count);
// Any command, through /bin/sh.
pid_t spawn_shell(const std::string& command);
// The process's exit code, or -1 when it did not exit normally.
int wait_peer(pid_t pid);

}  // namespace ddscxx_test
