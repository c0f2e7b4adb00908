/*
 * Runs a TGestionServeursAdministres whose factory, subscriber, waits and message answers all lead
 * back to one fixture, so that a test can compare what happened, and in what order, with one list
 * of lines. The registry calls TInstanciateur for an entity, which goes through Entite to be built
 * and given its subscribers, then signals it to TAbonneRegistre. CreerRegistre comes before Cle
 * and Cles, which read the registry it stores. The helper objects hold plain references to the
 * fixture or its journal, so the destructor empties the registry while both still exist.
 */
#pragma once

// The managed-servers registry over the test entity of ServeurAdministreSignaleEssai.h: a factory
// that writes each entity it makes to the journal ("instancier local <pipe> <GUID>", "instancier
// tcp <address>"), the registry's subscribers ("ajout <key>", "suppression <key>"), each entity's
// end ("détruit <key>"), and simple messages recorded ("message <text>") with the answer the test
// sets.

#include <algorithm>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Execution/ConditionAttenteDelai.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "console/application/GestionServeursAdministres.h"
#include "tests/console/application/ServeurAdministreSignaleEssai.h"

class TDestructionServeurEssai final
    : public TImplemente<TObjetInterfacable, IAbonneAvantDestructionEntiteAdministrable> {
 public:
  TDestructionServeurEssai(TJournalServeurSignale& AJournal, TEntiteAdministrable& AEntite)
      : TImplemente(true), FJournal(AJournal), FEntite(AEntite) {}
  void AvantDestructionEntite(const IPtr<IInterface>&) override {
    // The key is read at the entity's end, not when the subscriber is added: an entity that never
    // received an identifier writes "détruit " with nothing after the space.
    FJournal.push_back("détruit " + EnUtf8(FEntite.GetIdentifiant()));
  }

 private:
  TJournalServeurSignale& FJournal;
  // A plain reference: the entity's own invoker keeps this subscriber, so a counted pointer here
  // would keep the entity alive through itself and its end would never come.
  TEntiteAdministrable& FEntite;  // told before its end
};

class TMessagesRegistreEssai final : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  explicit TMessagesRegistreEssai(TJournalServeurSignale& AJournal)
      : TImplemente(true), FJournal(AJournal) {}
  int32_t AfficherMessage(bool, StringView AMessage, StringView, uint8_t, uint16_t, void*, bool,
                          bool, uint8_t, uint8_t) override {
    FJournal.push_back("message " + EnUtf8(AMessage));
    return Reponse;
  }
  int32_t AfficherMessageAvecDelai(StringView, StringView, int32_t, uint8_t, uint16_t, uint8_t,
                                   uint8_t, uint8_t) override {
    // Leaves no line in the journal and does not use Reponse, unlike the message without a delay.
    return 0;
  }
  bool GetOption() override { return false; }

  // Read at each message, so a test sets it before the action that asks. Left alone, it confirms
  // every question.
  int32_t Reponse = mrYes;

 private:
  TJournalServeurSignale& FJournal;
};

class GestionServeursAdministresEssai : public ServeurAdministreSignaleEssai {
 protected:
  class TInstanciateur final
      : public TImplemente<TObjetInterfacable, IInstanciateurGestionServeurAdministre> {
   public:
    explicit TInstanciateur(GestionServeursAdministresEssai& AEssai)
        : TImplemente(true), FEssai(AEssai) {}
    IPtr<TGestionServeurAdministreSignale> Instancier(
        IPtr<IFabriqueConnecteursServicesCommunication> AFabrique, const String& AGUID) override {
      // EstLocale alone decides which unchecked cast is made, so a local factory has to be the
      // named-pipe one and any other the socket one. A pipe without a name leaves two spaces in a
      // row: "instancier local  {GUID}".
      if (AFabrique->EstLocale())
        FEssai.FJournal.push_back(
            "instancier local " +
            EnUtf8(static_cast<TFabriqueConnecteursClientsTubesNommes&>(*AFabrique).GetNomTube()) +
            " " + EnUtf8(AGUID));
      else if (const TAdresseSocket& adresse =
                   static_cast<TFabriqueConnecteursClientsSockets&>(*AFabrique).GetAdresse();
               adresse.Famille == 0)
        FEssai.FJournal.push_back("instancier tcp sans adresse");
      else
        FEssai.FJournal.push_back("instancier tcp " + EnUtf8(AdresseSocketEnTexte(adresse)));
      // The factory is handed over only now, since the lines above read its pipe name or address.
      // The journal thus has the "instancier" line before anything the entity's creation writes.
      return FEssai.Entite(std::move(AFabrique), AGUID);
    }

   private:
    GestionServeursAdministresEssai& FEssai;
  };

  class TAbonneRegistre final
      : public TImplemente<TObjetInterfacable, IAbonneGestionServeursAdministres> {
   public:
    explicit TAbonneRegistre(GestionServeursAdministresEssai& AEssai)
        : TImplemente(true), FEssai(AEssai) {}
    void SurAjoutServeur(const IPtr<IInterface>& AEntite) override {
      FEssai.FJournal.push_back("ajout " + FEssai.Cle(AEntite));
    }
    void SurSuppressionServeur(const IPtr<IInterface>& AEntite) override {
      // The key is looked up in the registry's list, so a key here rather than "?" also shows that
      // the entity was still listed when its removal was signalled.
      FEssai.FJournal.push_back("suppression " + FEssai.Cle(AEntite));
    }
    void SurChangementServeurActif(const IPtr<IInterface>&) override {}

   private:
    GestionServeursAdministresEssai& FEssai;
  };

  // The registry's waits: a wait for a mere delay passes at once on the test's clock, as a sleep
  // on it does, the loop's timers and messages run at each step of its period; any other wait is
  // the loop's. Nothing else moves that clock while the registry waits for a relay to start.
  class TAttenteRegistre final : public TImplemente<TObjetInterfacable, IAttente> {
   public:
    explicit TAttenteRegistre(GestionServeursAdministresEssai& AEssai)
        : TImplemente(true), FEssai(AEssai) {}
    void Reveiller(TObject* ASender) override { FEssai.FAttente->Reveiller(ASender); }
    void ActiverReveilSurInactiviteLongue() override {
      FEssai.FAttente->ActiverReveilSurInactiviteLongue();
    }
    void DesactiverReveilSurInactiviteLongue() override {
      FEssai.FAttente->DesactiverReveilSurInactiviteLongue();
    }
    void Attendre(const IPtr<IConditionFinDAttente>& ACondition,
                  int64_t ADelaiMaxAvantVerif) override {
      // The condition's type makes the choice: only a pure delay is run on the test's clock, while
      // a condition on an event keeps the loop's own wait.
      if (!dynamic_cast<TConditionAttenteDelai*>(ACondition.get())) {
        FEssai.FAttente->Attendre(ACondition, ADelaiMaxAvantVerif);
        return;
      }
      // The step is at least 1 because a step of 0 would leave the clock where it is and the loop
      // without an end. A delay of 250 checked every 100 ends after three steps, at 300. The
      // condition also receives the application's terminated state at each check.
      while (!ACondition->EstAtteinte(Application()->GetTerminated(), false))
        FEssai.Attendre(std::max<int64_t>(ADelaiMaxAvantVerif, 1));
    }
    bool GetAttenteEnCours() override { return FEssai.FAttente->GetAttenteEnCours(); }
    void* DesactiverFenetres() override { return FEssai.FAttente->DesactiverFenetres(); }
    void ReactiverFenetres(void* AFenetres) override {
      FEssai.FAttente->ReactiverFenetres(AFenetres);
    }

   private:
    GestionServeursAdministresEssai& FEssai;
  };

  GestionServeursAdministresEssai() {
    // The dictionary is shared by the whole process, so this entry outlives the fixture unless the
    // destructor removes it. FMessages is already built here, as members are initialised before
    // the constructor's body.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(FMessages)));
  }
  ~GestionServeursAdministresEssai() override {
    // Null when the test never called CreerRegistre. A derived fixture may already have called
    // Vider, which then runs again on an emptied registry.
    if (FGestionServeurs) {
      // Taken out first, so that nothing signalled while emptying reaches the subscriber, which
      // would look up keys in a list being cleared.
      FGestionServeurs->GetInvocateurAbonnes()->Retirer(FAbonneRegistre);
      FGestionServeurs->Vider();
    }
    // Released before the message stack is removed, so the registry never outlives the extension
    // it may ask through.
    FGestionServeurs = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }

  // The registry of the console AInformation, subscribed, not yet filled; its start-signal
  // sockets under ANomTube.
  TGestionServeursAdministres& CreerRegistre(
      const IPtr<IInformationApplication>& AInformation,
      IPtr<IListeServeursAdministresADistance> AListe, TypeInfosAdministrationADistance AInfos = {},
      const String& ANomTube = u"\\\\.\\pipe\\Morvane\\QOV\\ADMINVEVEZO\\FR\\essai") {
    TypeCreationGestionServeursAdministres creation;
    creation.NomTube = ANomTube;
    creation.NombreMaximumServeurs = 3;
    creation.TitreMenuAjoutServeur = u"Ajouter un serveur";
    creation.MessageConfirmationSuppressionServeurSansSWin =
        u"Confirmez-vous la suppression de ce serveur ?";
    creation.MessageConfirmationSuppressionServeurAvecSWin =
        u"Confirmez-vous la suppression de ce serveur ainsi que le service windows associé ?";
    creation.InfosADistance = std::move(AInfos);
    creation.Instanciateur =
        CreerReference<IInstanciateurGestionServeurAdministre, TInstanciateur>(*this);
    creation.ListeServeursADistance = std::move(AListe);
    creation.TraitementDiffere = FGestion;
    creation.Information = AInformation;
    // Only the registry gets this wait; the entities made by Entite receive FAttente directly.
    creation.Attente = CreerReference<IAttente, TAttenteRegistre>(*this);
    creation.DossierSpecial = CreerReference<IDossierSpecial, TDossierSpecial>(AInformation);
    creation.InfoProtection = TUtilitaireInfoProtection::ConstruireInfoStd(*AInformation);
    FGestionServeurs = CreerReference<TGestionServeursAdministres>(std::move(creation));
    // Subscribed before the caller fills the registry, so the journal misses none of the additions
    // signalled from then on.
    FGestionServeurs->GetInvocateurAbonnes()->Ajouter(FAbonneRegistre);
    return *FGestionServeurs;
  }

  // The key of a registry's entity, as the registry holds it.
  std::string Cle(const IPtr<IInterface>& AEntite) const {
    // Entities are matched by interface pointer, not by key, so two with the same identifier stay
    // distinct. One that is not listed gives "?".
    for (const IPtr<TGestionServeurAdministreSignale>& gestion : FGestionServeurs->Serveurs())
      if (gestion->CommeInterface() == AEntite.get()) return EnUtf8(gestion->GetIdentifiant());
    return "?";
  }
  std::vector<std::string> Cles() const {
    std::vector<std::string> cles;
    for (const IPtr<TGestionServeurAdministreSignale>& gestion : FGestionServeurs->Serveurs())
      cles.push_back(EnUtf8(gestion->GetIdentifiant()));
    return cles;
  }
  // The journal's lines that are not the entities' state notices, then emptied.
  std::vector<std::string> Vus() {
    // The whole journal is cleared, dropped lines included, so each call covers only what came
    // since the last one. With "état", "ajout k" and "connexion x" it returns "ajout k", and a
    // second call returns nothing.
    std::vector<std::string> lignes;
    for (const std::string& ligne : FJournal)
      if (ligne != "état" && !ligne.starts_with("connexion") && !ligne.starts_with("verrou"))
        lignes.push_back(ligne);
    FJournal.clear();
    return lignes;
  }

  IPtr<TGestionServeurAdministreSignale> Entite(
      IPtr<IFabriqueConnecteursServicesCommunication> AFabrique, const String& AGUID) {
    // The console's protection data is built for the declared relay's version, so both sides of
    // the entity agree on it whatever information CreerRegistre was given.
    const TypeVersion version = InformationRelaisDeclaree()->GetVersionApplication();
    const IPtr<TServeurAdministreSignaleEssai> entite =
        CreerEntiteAdministrable<TServeurAdministreSignaleEssai>(
            std::move(AFabrique), FVerrouillage, FGestion, InformationRelaisDeclaree(),
            FClientMiseAJour, FAttente,
            TUtilitaireInfoProtection::ConstruireInfoStd(*InformationConsoleEssai(version)), AGUID);
    entite->GetInvocateurAbonnes()->Ajouter(FAbonne);
    entite->GetInvocateurAvantDestruction()->Ajouter(
        CreerReference<IAbonneAvantDestructionEntiteAdministrable, TDestructionServeurEssai>(
            FJournal, *entite));
    return entite;
  }

  const IPtr<TMessagesRegistreEssai> FMessages{CreerReference<TMessagesRegistreEssai>(FJournal)};
  const IPtr<IInterface> FAbonneRegistre{
      CreerReference<IAbonneGestionServeursAdministres, TAbonneRegistre>(*this)};
  IPtr<TGestionServeursAdministres> FGestionServeurs;
};
