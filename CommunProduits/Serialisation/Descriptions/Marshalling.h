#pragma once

#include <functional>

#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"

// The marshalling of one call from a service description: on the calling side, the inputs in
// declaration order into a parameter block, then the outputs in reverse order from the answer
// block; on the serving side, the reverse. Both blocks are binary forms (UTF-8) that share the
// call's serialisation context, with nothing but the values: the same description on both sides
// reads them.
//
// The call is an array of addresses, one per parameter (the result first): the values of the
// types of TParametreDeclare<...>::Stockage. The calling side writes its inputs from them without
// copying, reads each output into a container and moves it into the caller's variable (objects
// and interfaces passed by value come back in place, into the caller's own). The serving side
// reads into containers of its own, which the implementation's arguments refer to, and frees them
// after the answer is written, also when anything raised.

// Bits of the authorisations that a request may set differently from the service's.
inline constexpr uint32_t kMasqueAutorisationsComparees = 0xFFE7EF6F;

// Sends the parameter block with the call's authorisations, returns the answer block.
using TypeInvocation = std::function<TBytes(TBytes ABlocParametres, int32_t AAutorisations)>;

// ERangeError "Erreur de vérification d'étendue" unless ANumero is 3 to NombreMethodes - 1.
TInfoMethodeServiceInvocable& MethodeAppelee(IInfoServiceInvocable& AService, int32_t ANumero);

// Calling side. The authorisations sent are the service's OR the method's.
void MarshallerAppel(IInfoServiceInvocable& AService, int32_t ANumero, void* const* AArguments,
                     const IPtr<IContexteSerialisation>& AContexte,
                     TypeClasseFormatSerialisation AFormat, const TypeInvocation& AInvoquer);

// Serving side: refuses, before reading anything, a request whose authorisations AAutorisations
// differ from the service's OR the method's outside the bits that are not compared ("Accès
// refusé, les options de sécurité de communication n'ont pas les valeurs attendues."); else
// calls ACible and returns the answer block.
TBytes ExecuterAppel(IInfoServiceInvocable& AService, const TCibleAppel& ACible, int32_t ANumero,
                     TBytes ABlocParametres, int32_t AAutorisations,
                     const IPtr<IContexteSerialisation>& AContexte,
                     TypeClasseFormatSerialisation AFormat);
