/*
 * Supplies the test doubles from which session tests assemble a registry or a single session, then
 * observe it. The instantiator turns an accepted identity number into a TQuiEssai, and the fillers
 * say whether they concern a session and whether they are ready. Behaviour is steered through
 * public fields that a test may change between two calls, and results are read from public
 * counters or from the tracer's lines. CreerGestionSessionsEssai joins the instantiator to a real
 * registry, leaving the notifiers and the other collaborators to the test.
 */
#pragma once

// Small parts for session tests: an identity, fillers and instantiators that record, a tracer that
// keeps its calls as text.

#include <functional>
#include <vector>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Securite/Droits/RemplisseurSessionUtilisateur.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "CommunProduits/ServicesServeur/TraceurSessionsUtilisateurs.h"

class TQuiEssai final : public TQui {
 public:
  KZ_CLASSE(TQuiEssai, TQui)
  TQuiEssai(uint32_t AIdent, uint8_t ACategorie) : FIdent(AIdent), FCategorie(ACategorie) {}

  uint32_t GetIdent() override { return FIdent; }
  uint32_t GetNumero() override { return 0; }
  uint8_t GetCategorie() override { return FCategorie; }
  // Only counts: the number and the category are const, so the identity stays the same after a
  // reset.
  void Reinitialiser() override { ++Reinitialisations; }
  String GetNom(uint8_t AStyle) override {
    // Identity 5 in style 2 reads "qui5/2". The casts give Format signed 32-bit values, so a
    // number above 0x7FFFFFFF would not print as itself.
    return Format(u"qui%d/%d", {static_cast<int32_t>(FIdent), static_cast<int32_t>(AStyle)});
  }
  TypeLoginOffusque GetLogin() override { return {}; }
  TypeMotDePasseOffusque GetMotDePasse() override { return {}; }

  int Reinitialisations = 0;

 private:
  const uint32_t FIdent;
  const uint8_t FCategorie;
};

// Concerns the sessions Concerne accepts; ready while Pret; each Remplir is counted and runs
// Action.
class TRemplisseurEssai final
    : public TImplemente<TObjetInterfacable, IRemplisseurSessionUtilisateur> {
 public:
  KZ_CLASSE(TRemplisseurEssai, TObjetInterfacable)
  explicit TRemplisseurEssai(bool AConcerne = true, bool APret = true)
      : TImplemente(true), Concerne(AConcerne), Pret(APret) {}

  bool Accepte(ISessionUtilisateur&) override {
    // Counted before the answer, so a refusal leaves a trace too, and a test can tell a filler
    // that was dropped from one that is asked again.
    ++Questions;
    return Concerne;
  }
  bool EstActif() override { return Pret; }
  void Remplir(ISessionUtilisateur& ASession) override {
    ++Remplissages;
    // The count is raised first, so it holds even if Action throws. The guard is needed because
    // calling an empty std::function throws std::bad_function_call.
    if (Action) Action(ASession);
  }

  bool Concerne;
  bool Pret;
  int Questions = 0;
  int Remplissages = 0;
  std::function<void(ISessionUtilisateur&)> Action;
};

// Accepts the sessions whose identity number is in its range and makes a TQuiEssai of category 7.
class TInstanciateurEssai final : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
 public:
  KZ_CLASSE(TInstanciateurEssai, TObjetInterfacable)
  explicit TInstanciateurEssai(uint32_t AMin = 0, uint32_t AMax = 0xFFFFFFFF)
      : TImplemente(true), FMin(AMin), FMax(AMax) {}

  bool Accepte(TypeGenreSession, const TypeIdSession&, const void*, uint8_t,
               uint32_t AIdentUtilisateur) override {
    // Both bounds are included: with 0 and 999, identity 999 is accepted and 1000 refused. A
    // minimum above the maximum accepts nothing. The session's kind and identifier play no part.
    return AIdentUtilisateur >= FMin && AIdentUtilisateur <= FMax;
  }
  TPossede<TQui> Instancier(TypeGenreSession, const TypeIdSession&, const void*, uint8_t,
                            uint32_t AIdentUtilisateur, int32_t) override {
    // Each call makes a new identity whose ownership passes to the caller, so reset counts are not
    // shared between sessions.
    return CreerPossede<TQuiEssai>(AIdentUtilisateur, uint8_t{7});
  }

 private:
  const uint32_t FMin;
  const uint32_t FMax;
};

// Each call as "Name args", session identifiers shortened to the first 8 digits.
class TTraceurEnregistreur final
    : public TImplemente<TObjetInterfacable, ITraceurSessionsUtilisateurs> {
 public:
  KZ_CLASSE(TTraceurEnregistreur, TObjetInterfacable)
  TTraceurEnregistreur() : TImplemente(true) {}

  // Skips the opening brace of the text form: {5E551000-0000-...} gives 5E551000, and a null
  // identifier gives 00000000. Identifiers that differ only after the eighth digit look alike in
  // the lines.
  static String Court(const TGUID& AId) { return AId.Texte().substr(1, 8); }

  void TracerCreation(ISessionUtilisateur* ASession) override {
    Ajouter(u"Creation " + Court(ASession->GetIdSession()));
  }
  void TracerSessionLocale(const TypeIdSession& AId) override { Ajouter(u"Locale " + Court(AId)); }
  // Only the number is kept; the session and its identity are left out, so fills of two sessions
  // with equal numbers give equal lines.
  void TracerRemplissage(ISessionUtilisateur*, TQui*, int32_t ANb) override {
    Ajouter(Format(u"Remplissage %d", {ANb}));
  }
  void TracerRelanceRemplissage(ISessionUtilisateur*, TQui*, int32_t ANb) override {
    Ajouter(Format(u"Relance %d", {ANb}));
  }
  void TracerSessionMemorisee(const TypeIdSession& AId, int32_t AO, int32_t AG) override {
    // The two numbers follow the identifier in the order received: 11111111 with 2 and 1 gives
    // "Memorisee 11111111 2 1". The other lines that carry both numbers keep this order, so
    // expected texts can be written alike.
    Ajouter(Format(u"Memorisee %s %d %d", {Court(AId), AO, AG}));
  }
  void TracerPurge(int32_t AO, int32_t AG) override { Ajouter(Format(u"Purge %d %d", {AO, AG})); }
  void TracerInvalidation(const TypeIdSession& AId) override {
    Ajouter(u"Invalidation " + Court(AId));
  }
  void TracerRevalidation(ISessionUtilisateur*, bool AChange) override {
    // The flag becomes a word, so a test can search for the whole line without knowing the
    // session.
    Ajouter(AChange ? u"Revalidation nouveau" : u"Revalidation inchange");
  }
  void TracerDegel(const TypeIdSession& AId, int32_t AO, int32_t AG) override {
    Ajouter(Format(u"Degel %s %d %d", {Court(AId), AO, AG}));
  }
  void TracerGel(const TypeIdSession& AId, int32_t AO, int32_t AG) override {
    Ajouter(Format(u"Gel %s %d %d", {Court(AId), AO, AG}));
  }
  void TracerDesenregistrement(const TypeIdSession& AId, int32_t AO, int32_t AG) override {
    Ajouter(Format(u"Desenregistrement %s %d %d", {Court(AId), AO, AG}));
  }
  void TracerSuppression(const TypeIdSession& AId) override {
    Ajouter(u"Suppression " + Court(AId));
  }
  void TracerAccesSessionInvalide(const TypeIdSession& AId) override {
    Ajouter(u"AccesInvalide " + Court(AId));
  }

  // Lines stay in call order and are not cleared between steps. Tests read front() or back(),
  // which require at least one line, or clear the list themselves before the step they check.
  std::vector<String> Lignes;

 private:
  void Ajouter(String ALigne) { Lignes.push_back(std::move(ALigne)); }
};

// A relay's registry (QOV, GAI_Vevezo, 2026.2.6) whose one instantiator accepts identities 0 to 999.
inline IPtr<IGestionSessionsUtilisateurs> CreerGestionSessionsEssai(
    IPtr<INotifieurChangementSession> ANotifieur,
    IPtr<INotifieurEventImpactantSession> ANotifieurEvent = nullptr, int64_t ARetention = 0,
    IPtr<IGestionDeconnexions> ADeconnexions = nullptr,
    IPtr<IConfigurationTraceSessions> AConfigurationTrace = nullptr) {
  // Each registry gets its own current-session holder, so two of them in one test, such as a
  // client's and a server's, can have different current sessions.
  auto gestion = CreerReference<IGestionSessionsUtilisateurs, TGestionSessionsUtilisateurs>(
      CreerReference<IInformationApplication, TInformationApplication>(
          u"QOV", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
          TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
          kSourceEnvironnementAucune),
      CreerGestionSessionCourante(), std::move(ANotifieur), std::move(ANotifieurEvent), ARetention,
      std::move(ADeconnexions), std::move(AConfigurationTrace));
  // Added after construction, as the constructor takes no instantiator. An identity of 1000 or
  // more finds none here, so a test that needs one must add another.
  gestion->AjouterInstanciateurQui(CreerReference<TInstanciateurEssai>(0u, 999u));
  return gestion;
}
