#pragma once

#include <QString>

// Where a test runs: the folders and the loopback address its registration gave it.
namespace TestEnvironment {

// The loopback address reserved for this test's reference shop server (127.0.G.N).
QString loopbackHost();
QString buildDir();
QString sourceDir();
// The folder of the built programs (tavrinpelko, tavrin-shopserver).
QString binDir();

} // namespace TestEnvironment
