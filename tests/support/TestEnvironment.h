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

// The test's loopback address with another second octet: an address in 127.0.0.0/8 that
// belongs to this test alone and where nothing listens.
QString unusedLoopbackAddress(int secondOctet);
// A host name longer than DNS allows (253 characters): the resolver refuses it without
// sending a query, so nothing leaves the machine.
QString unresolvableHostName();

} // namespace TestEnvironment
