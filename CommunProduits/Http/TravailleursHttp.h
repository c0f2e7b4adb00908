#pragma once

#include <functional>
#include <future>

// The threads that run the HTTP transfers, each kept a few seconds for the next one: starting a
// thread costs about as much as a small request on loopback. A transfer never waits for a free
// thread: one is started when none is idle. Any thread.
//
// The future is ready once ATravail has returned (or raised): its thread then no longer touches
// anything of it.
std::future<void> LancerTravailHttp(std::function<void()> ATravail);
