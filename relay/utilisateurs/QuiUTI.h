#pragma once

#include <cstdint>

#include "CommunProduits/Securite/Droits/RemplisseurSessionUtilisateur.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"

// What an administrative session's identity tells of its user in the user base.
class IQuiUtilisateurUTI : public IInterface {
 public:
  static constexpr TGUID IID{"{7B1A5077-D5AA-48EA-8E72-163AF84FAF64}"};
  using Parent = IInterface;

  // The user's article number, 0 when the replica has no such user.
  virtual uint32_t GetNumeroUtilisateur() = 0;
  virtual uint32_t GetIdentUtilisateur() = 0;
  // The clear identifier of the user's CAS source, empty when none.
  virtual String GetIdentifiantCAS() = 0;

 protected:
  ~IQuiUtilisateurUTI() = default;
};

// The identity of a logged-in administrative user, read from the manager's current table set.
// The table set and the user's number are cached with the manager's generation and fetched again
// (the number by Ident) when it changed, so a released table set is never touched, even before
// the session caches are reset. Application thread.
class TQuiUTI : public TImplemente<TQui, IQuiUtilisateurUTI> {
 public:
  KZ_CLASSE(TQuiUTI, TQui)

  TQuiUTI(IPtr<IGestionBaseUtilisateurs> AGestion, uint32_t AIdent)
      : FGestion(std::move(AGestion)), FIdent(AIdent) {}

  uint32_t GetIdent() override { return FIdent; }
  uint32_t GetNumero() override;
  uint8_t GetCategorie() override { return 0; }
  void Reinitialiser() override;
  String GetNom(uint8_t AStyle) override;
  TypeLoginOffusque GetLogin() override;
  TypeMotDePasseOffusque GetMotDePasse() override;
  String GetEmail();
  bool EstSuperAdministrateur() override;

  uint32_t GetNumeroUtilisateur() override { return GetNumero(); }
  uint32_t GetIdentUtilisateur() override { return FIdent; }
  String GetIdentifiantCAS() override;

  // False without table set; raises "Test non pertinent" outside the single-server mode.
  bool EstAdministrateurServeurUnique();

 private:
  // The current table set, or null, with the cache brought up to date.
  TBaseXiUTI* Base();

  const IPtr<IGestionBaseUtilisateurs> FGestion;
  const uint32_t FIdent;
  TBaseXiUTI* FBase = nullptr;
  uint32_t FNumero = 0;
  uint64_t FGeneration = 0;
  bool FEnCache = false;
};

// Whether AQui is a TQuiUTI, or of a class derived from it; false for null.
TQuiUTI* CommeQuiUTI(TQui* AQui);

// Makes the identity of administrative sessions (kinds 1 and 2, login mode 0) of any user but the
// two reserved identities.
class TInstanciateurQuiAdministratif final
    : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
 public:
  KZ_CLASSE(TInstanciateurQuiAdministratif, TObjetInterfacable)

  explicit TInstanciateurQuiAdministratif(IPtr<IGestionBaseUtilisateurs> AGestion)
      : TImplemente(true), FGestion(std::move(AGestion)) {}

  bool Accepte(TypeGenreSession AGenre, const TypeIdSession& AIdSession, const void* AComplement,
               uint8_t ACodeInstanciation, uint32_t AIdentUtilisateur) override;
  TPossede<TQui> Instancier(TypeGenreSession AGenre, const TypeIdSession& AIdSession,
                            const void* AComplement, uint8_t ACodeInstanciation,
                            uint32_t AIdentUtilisateur, int32_t AValeurAssociee) override;

 private:
  const IPtr<IGestionBaseUtilisateurs> FGestion;
};
