// Hands arbitrary bytes to a live interlocutor as a message from a routed peer: the first 4
// bytes are the flags word (little-endian), the rest the payload. Requests, answers, keys,
// closes, declarations, withdrawals and probes all go through the one decoding entry. The
// interlocutor is reset between inputs.

#include <cstddef>
#include <cstdint>
#include <span>

#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "fuzz/InterlocuteurReutilise.h"
#include "tests/Support/CanalInterlocuteursMemoire.h"

namespace {

const TGUID kPair{"{5D1A7C3E-0B2F-4E61-9A84-3C7D2E1F0A95}"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ModuleSerialisation.Initialiser();
  ModuleCommunication.Initialiser();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille < 4) return 0;
  const int32_t autorisations =
      static_cast<int32_t>(uint32_t{AOctets[0]} | uint32_t{AOctets[1]} << 8 |
                           uint32_t{AOctets[2]} << 16 | uint32_t{AOctets[3]} << 24);
  IPtr<TInterlocuteur> interlocuteur = ReferenceVers<TInterlocuteur>(&InterlocuteurReutilise());
  interlocuteur->Reinitialiser();
  auto canal = CreerReference<TBoutCanalMemoire>(TJson::object());
  const IPtr<IIntermediaire> etape(static_cast<IIntermediaire*>(canal.get()));
  interlocuteur->GetTableRoutage().Inserer(
      kPair, {IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(interlocuteur.get())),
              TGUID(),
              etape,
              {},
              false});
  try {
    interlocuteur->TraiterMessage(etape, kPair, interlocuteur->GetIdentifiant(), 1, autorisations,
                                  std::span<const uint8_t>(AOctets + 4, ATaille - 4));
  } catch (const std::exception&) {
  }
  return 0;
}
