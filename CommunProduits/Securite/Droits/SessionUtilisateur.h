#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Objets/Modele/DictionnaireExtensions.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Serialisation/ExceptionSerialisable.h"

class TQui;

// What the session registry creates for one party: the server's own session, an executable
// client, an HTTP client, an API client. One byte.
enum TypeGenreSession : uint8_t { gsApplicative, gsClientExecutable, gsClientHttp, gsApi };
KZ_DECRIRE_ENUMERATION(TypeGenreSession, gsApplicative, gsClientExecutable, gsClientHttp, gsApi)

// What a session may do to the databases it reaches; set by the session's creator. One byte.
enum class TypeAcces : uint8_t { Nul, Modification, Consultation };

// Flag 1 of a session's flags: the client works on its base disconnected.
inline constexpr uint8_t kDrapeauSessionModeDeconnecte = 1;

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

// A session's extension dictionary, whose registered objects can be visited.
class TDictExtensionsParcourable : public TDictionnaireExtensions {
 public:
  // Each registration's object, once per GUID; a snapshot, so visiting may change the dictionary.
  std::vector<IPtr<IInterface>> Values() const;
};

// A user session: who the caller is (its identity), what it may do (rights and extensions) and
// what it is connected through. Only the session registry creates sessions. An operation that says
// "checked" raises "Session invalide" on an invalidated session (a marked one passes).
class ISessionUtilisateur : public IInterface {
 public:
  static constexpr TGUID IID{"{435EF63C-5607-4459-8E52-2FA0C25F6C91}"};
  using Parent = IInterface;

  // The identity the session was created with; the session owns it. Checked.
  virtual TQui* GetQui() = 0;
  // The set of state flags: bit n for flag n, 0 to 7.
  virtual uint8_t GetDrapeaux() = 0;
  // Registers AExtension under AGuid in the session's own extensions: null is ignored, a GUID
  // already there raises EListError. Checked.
  virtual void AjouterExtension(const TGUID& AGuid, const IPtr<IInterface>& AExtension) = 0;

  // The identity's session hook, then Notifier of every IExtensionSessionNotifiable extension,
  // persistent then temporary.
  virtual void NotifierExtensions() = 0;
  virtual void Invalider() = 0;
  // Valid again with a new token, interlocutor and descriptor: both dictionaries are emptied and
  // the fillers applied again.
  virtual void Revalider(const TGUID& AJetonReconnexion, const TGUID& AIdInterlocuteur,
                         const TypeDescripteurSession& ADescripteur) = 0;
  // Calls the pending fillers that are ready now, then every database-load subscriber.
  virtual void RelancerRemplisseurs() = 0;
  virtual TypeGenreSession GetGenre() = 0;  // checked
  virtual TypeIdSession GetIdSession() = 0;
  virtual TGUID GetIdInterlocuteur() = 0;                 // checked
  virtual void SetIdInterlocuteur(const TGUID& AId) = 0;  // checked
  virtual TDateTime GetHeureCreation() = 0;               // checked; local time
  // Invalid (not marked) since a tick before ATick.
  virtual bool EstInvalideeAvant(int64_t ATick) = 0;
  virtual int32_t GetValeurAssociee() = 0;  // checked
  virtual bool EstValide() = 0;
  // Still usable, but no longer valid, and never purged.
  virtual void Marquer() = 0;
  // Flags above 7 are ignored.
  virtual void AjouterDrapeau(uint8_t ADrapeau) = 0;
  virtual void AjouterExtensionTemporaire(const TGUID& AGuid,
                                          const IPtr<IInterface>& AExtension) = 0;  // checked
  // Under every GUID it is registered with. Checked.
  virtual void SupprimerExtensionTemporaire(IInterface* AExtension) = 0;
  // Owned by the session. Checked.
  virtual TDictExtensionsParcourable& GetExtensions() = 0;
  virtual TDictExtensionsParcourable& GetExtensionsTemporaires() = 0;
  virtual void ViderExtensionsTemporaires() = 0;
  // The information object of the session's kind and its GUID; false with null when none.
  virtual bool GetInformations(TGUID& AGuid, IPtr<IInterface>& AInformations) = 0;
  virtual TypeDescripteurSession GetDescripteur() = 0;    // checked
  virtual std::vector<IPtr<IInterface>> GetDroits() = 0;  // checked
  virtual TGUID GetJetonReconnexion() = 0;
  // The impersonation stack: last in, first out; null when empty.
  virtual IPtr<ISessionUtilisateur> DepilerSession() = 0;
  virtual void EmpilerSession(const IPtr<ISessionUtilisateur>& ASession) = 0;
  virtual int32_t NombreSessionsEmpilees() = 0;
  virtual void ReinitialiserHeureCreation() = 0;  // checked
  // Temporary extensions first, then persistent ones. Checked.
  virtual bool ConnaitExtension(const TGUID& AGuid) = 0;
  virtual bool TryGetExtension(const TGUID& AGuid, IPtr<IInterface>& AExtension) = 0;
  // Nul until the session's creator sets it.
  virtual TypeAcces GetAcces() = 0;
  virtual void SetAcces(TypeAcces AAcces) = 0;
};

// Raised when a caller lacks a right; the raiser gives the message (the services "Droits
// insuffisants").
KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionDroitsInsuffisants, EExceptionSerialisable);

// Declares the meta-information of EExceptionDroitsInsuffisants, so that a peer rebuilds it.
void EnregistrerExceptionDroitsInsuffisants();
