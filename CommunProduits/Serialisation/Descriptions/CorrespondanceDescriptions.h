#pragma once

#include "CommunProduits/Serialisation/Descriptions/InfoService.h"

// Whether a description received from a peer marshals calls exactly as the local description of
// its GUID, which is the one that does: empty when it does, else its first difference, named. The
// received one has at least the local methods (a newer peer may have more); every local method
// from 3 on has the same AvecValeurRetour and parameter count, and each parameter the same Modes
// and a serialiser of the same class with the same content. Names do not count.
String DifferenceMarshalling(IInfoServiceInvocable& ARecue, IInfoServiceInvocable& ALocale);
