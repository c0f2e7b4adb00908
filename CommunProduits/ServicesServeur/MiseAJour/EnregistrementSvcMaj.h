#pragma once

// The update service's remote interfaces and the client's own, in the registry of invocable
// services; once per process, a second call changes nothing.
void EnregistrerInterfacesSvcMaj();
