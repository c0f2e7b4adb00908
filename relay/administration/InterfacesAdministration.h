#pragma once

// Registers the remotely callable interfaces of the administration endpoint that a peer may hand
// over (the relay calls the console's start signal; consoles and their stand-ins call the rest),
// so that a received proxy concords with its local description. Once per process.
void EnregistrerInterfacesAdministration();
