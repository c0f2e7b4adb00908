#pragma once

#include <span>

#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"

// The annex-data block of a call, written and read through binary formatters that each thread
// keeps from call to call: the block is a few bytes, and a formatter with its stream made for each
// call cost more than the providers' own work. The bytes are those a new formatter gives. A
// provider that writes or reads a block while its thread's formatter is at work (a call made from
// inside a provider) gets a formatter of its own. Providers read plain values: an object read
// through LireObjetInterface whose interface does not own it would live as long as the thread's
// reader.

// What AGestion writes for a call with AAutorisations.
TBytes EcrireBlocDonneesAnnexes(IGestionDonneesAnnexes& AGestion, int32_t AAutorisations);

// The transaction AGestion makes from ABloc, read in place; AAutorisationsLocales: the serving
// side's own flags for the called method.
IPtr<ITransactionBackendServices> LireBlocDonneesAnnexes(IGestionDonneesAnnexes& AGestion,
                                                         std::span<const uint8_t> ABloc,
                                                         int32_t AAutorisations,
                                                         int32_t AAutorisationsLocales);
