/*
 * Two interface and class pairs hold a session's descriptive data: one for the application
 * session, one for an executable client's session. Callers work through the interfaces, found by
 * their IID, while the registry builds the concrete objects. The constructors take every value at
 * once and the getters hand back copies, so the data stays as it was at creation. The one
 * exception is the gateway of a client session, which DefinirPasserelle can set later.
 */
#pragma once

// What the session registry attaches to the application session and to executable-client
// sessions, under their interface GUIDs (the HTTP-client and API ones are Securite/Droits').

#include <cstdint>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Securite/Droits/InformationsSessionsHttpApi.h"
#include "CommunProduits/Securite/Droits/ModeDeLogin.h"

// Has no setter, so whoever holds this interface can read the identity of the application but not
// change it.
class IInformationsSessionApplicative : public IInterface {
 public:
  static constexpr TGUID IID{"{76A9EDBD-EE28-45B0-A161-A154380EED4D}"};
  using Parent = IInterface;

  virtual TypeProduitMorvane GetGenreProduit() = 0;
  virtual TypeGenreApplicationVesk GetGenreApplication() = 0;
  virtual TypeVersion GetVersion() = 0;
};

// Repeats the three identity getters instead of deriving from IInformationsSessionApplicative, so
// asking for one interface's GUID is not a way to reach the other.
class IInformationsSessionClientExecutable : public IInterface {
 public:
  static constexpr TGUID IID{"{A0C68666-248B-4A29-BFD0-222A243F4864}"};
  using Parent = IInterface;

  virtual TypeProduitMorvane GetGenreProduit() = 0;
  virtual TypeGenreApplicationVesk GetGenreApplication() = 0;
  virtual TypeVersion GetVersion() = 0;
  virtual TypeModeDeLogin GetModeDeLogin() = 0;
  // "localhost" for a client on the server's own machine.
  virtual String GetNomPoste() = 0;
  // Read together with GetIdentifiantPasserelle: DefinirPasserelle changes both values in one
  // call.
  virtual bool GetConnexionDirecte() = 0;
  virtual TGUID GetIdentifiantPasserelle() = 0;
  // Sets the connection direct, through that gateway.
  virtual void DefinirPasserelle(const TGUID& AIdentifiantPasserelle) = 0;
};

class TInformationsSessionApplicative
    : public TImplemente<TObjetInterfacable, IInformationsSessionApplicative> {
 public:
  KZ_CLASSE(TInformationsSessionApplicative, TObjetInterfacable)

  TInformationsSessionApplicative(TypeProduitMorvane AGenreProduit,
                                  TypeGenreApplicationVesk AGenreApplication, TypeVersion AVersion)
      : TImplemente(true),
        FGenreProduit(AGenreProduit),
        FGenreApplication(AGenreApplication),
        FVersion(std::move(AVersion)) {}

  TypeProduitMorvane GetGenreProduit() override { return FGenreProduit; }
  TypeGenreApplicationVesk GetGenreApplication() override { return FGenreApplication; }
  TypeVersion GetVersion() override { return FVersion; }

 private:
  // Const members fix the identity for the object's life; a change of product, kind or version
  // needs a new object.
  const TypeProduitMorvane FGenreProduit;
  const TypeGenreApplicationVesk FGenreApplication;
  const TypeVersion FVersion;
};

class TInformationsSessionClientExecutable
    : public TImplemente<TObjetInterfacable, IInformationsSessionClientExecutable> {
 public:
  KZ_CLASSE(TInformationsSessionClientExecutable, TObjetInterfacable)

  TInformationsSessionClientExecutable(TypeProduitMorvane AGenreProduit,
                                       TypeGenreApplicationVesk AGenreApplication,
                                       TypeVersion AVersion, TypeModeDeLogin AModeDeLogin,
                                       String ANomPoste, bool AConnexionDirecte,
                                       const TGUID& AIdentifiantPasserelle)
      : TImplemente(true),
        FGenreProduit(AGenreProduit),
        FGenreApplication(AGenreApplication),
        FVersion(std::move(AVersion)),
        FModeDeLogin(AModeDeLogin),
        FNomPoste(std::move(ANomPoste)),
        FConnexionDirecte(AConnexionDirecte),
        FIdentifiantPasserelle(AIdentifiantPasserelle) {}

  TypeProduitMorvane GetGenreProduit() override { return FGenreProduit; }
  TypeGenreApplicationVesk GetGenreApplication() override { return FGenreApplication; }
  TypeVersion GetVersion() override { return FVersion; }
  TypeModeDeLogin GetModeDeLogin() override { return FModeDeLogin; }
  String GetNomPoste() override { return FNomPoste; }
  bool GetConnexionDirecte() override { return FConnexionDirecte; }
  TGUID GetIdentifiantPasserelle() override { return FIdentifiantPasserelle; }
  // Only ever turns the direct flag on. A session built with false and some gateway returns true
  // and the new gateway afterwards, and no method here goes back; calling again just replaces the
  // gateway.
  void DefinirPasserelle(const TGUID& AIdentifiantPasserelle) override {
    FConnexionDirecte = true;
    FIdentifiantPasserelle = AIdentifiantPasserelle;
  }

 private:
  const TypeProduitMorvane FGenreProduit;
  const TypeGenreApplicationVesk FGenreApplication;
  const TypeVersion FVersion;
  const TypeModeDeLogin FModeDeLogin;
  const String FNomPoste;
  // These two are not const because DefinirPasserelle rewrites them after construction; the
  // constructor gives their first values.
  bool FConnexionDirecte;
  TGUID FIdentifiantPasserelle;
};
