#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Serialisation/ExceptionSerialisable.h"

class TQui;

// What the session registry creates for one party: the server's own session, an executable
// client, an HTTP client, an API client. One byte.
enum TypeGenreSession : uint8_t { gsApplicative, gsClientExecutable, gsClientHttp, gsApi };
KZ_DECRIRE_ENUMERATION(TypeGenreSession, gsApplicative, gsClientExecutable, gsClientHttp, gsApi)

// Identifies a session in the registry; the application session's is the null GUID.
using TypeIdSession = TGUID;

// What a session is created with, the five values in this order.
struct TypeDescripteurSession {
  uint8_t Code = 0;
  uint8_t Statut = 0;             // the user's connection status
  uint8_t CodeInstanciation = 0;  // handed to the identity instantiators
  uint32_t IdentUtilisateur = 0;  // handed to the identity instantiators
  uint8_t CodeListage = 0;        // an HTTP-client session is listed and counted only at 4

  friend bool operator==(const TypeDescripteurSession&, const TypeDescripteurSession&) = default;
};

TypeDescripteurSession CreerDescripteurSession(uint8_t ACode, uint8_t AStatut,
                                               uint8_t ACodeInstanciation,
                                               uint32_t AIdentUtilisateur, uint8_t ACodeListage);

// A user session, as the identities and fillers of administrative sessions see it. The session
// registry completes this declaration and implements it.
class ISessionUtilisateur : public IInterface {
 public:
  static constexpr TGUID IID{"{435EF63C-5607-4459-8E52-2FA0C25F6C91}"};
  using Parent = IInterface;

  // The identity the session was created with; the session owns it.
  virtual TQui* GetQui() = 0;
  // The set of state flags: bit n for flag n, 0 to 7.
  virtual uint8_t GetDrapeaux() = 0;
  // Registers AExtension under AGuid in the session's own extensions: null is ignored, a GUID
  // already there raises EListError.
  virtual void AjouterExtension(const TGUID& AGuid, const IPtr<IInterface>& AExtension) = 0;
};

// Raised when a caller lacks a right; the raiser gives the message (the services "Droits
// insuffisants").
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionDroitsInsuffisants, EExceptionSerialisable);

// Declares the meta-information of EExceptionDroitsInsuffisants, so that a peer rebuilds it.
void EnregistrerExceptionDroitsInsuffisants();
