/*
 * Runs both ends of the mail services in one process, so a test can call them through proxies
 * without a network. Proxy gives the proxy an invoker aimed at the server's identifier, with a
 * TAttentePompe as its wait; waiting for an answer is what moves the messages through the channel.
 * Tests prepare the server's state directly in Messagerie, or through AjouterProfil.
 */
#pragma once

// The stand-in main server's mail services on an interlocutor linked in memory to the console's,
// and the console's proxies of them, whose calls wait while the channel is pumped.

#include <gtest/gtest.h>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateurServiceInterlocuteur.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "tests/Support/CanalInterlocuteursMemoire.h"
#include "tools/serveur-principal/MessagerieServeurPrincipal.h"

namespace profils_serveur_essai {

// Delivers what the channel holds until the condition holds.
class TAttentePompe final : public TImplemente<TObjetInterfacable, IAttente> {
 public:
  KZ_CLASSE(TAttentePompe, TObjetInterfacable)
  explicit TAttentePompe(TCanalInterlocuteursMemoire& ACanal) : TImplemente(true), FCanal(ACanal) {}

  void Reveiller(TObject*) override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  // The time limit is ignored: the bound is 100 rounds of pumping, so a lost answer ends the wait
  // without real delay. The condition is tested before the pump as well, so nothing more is
  // delivered once it holds.
  void Attendre(const IPtr<IConditionFinDAttente>& ACondition, int64_t) override {
    for (int tour = 0; tour < 100; ++tour) {
      if (ACondition->EstAtteinte(false, false)) return;
      FCanal.Pomper();
      if (ACondition->EstAtteinte(false, true)) return;
    }
    // The failure marks the test even if the code under test catches the exception; the throw gets
    // out of a call that has no result to return.
    ADD_FAILURE() << "no answer came";
    throw Exception(u"aucune réponse");
  }
  bool GetAttenteEnCours() override { return false; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}

 private:
  TCanalInterlocuteursMemoire& FCanal;
};

class TServeurMessagerieMemoire {
 public:
  // The modules and the service registration come before the services are created, and the routes
  // are in place in both directions before a proxy can be asked for.
  TServeurMessagerieMemoire() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    EnregistrerServicesMessagerieServeur();
    Relier(FConsole, FServeur, FCanal.Gauche);
    Relier(FServeur, FConsole, FCanal.Droite);
    FServiceProfils = CreerServiceInvocable<TServiceProfilsMessageriePrincipal>(
        FServeur->GetListeProxies(), Messagerie, Journal);
    FServiceEnvoi = CreerServiceInvocable<TServiceEnvoiMailServeurPrincipal>(
        FServeur->GetListeProxies(), Messagerie, Journal);
  }
  // Lets go of the fixture's proxies, then the services, before the channel is cut and the two
  // interlocutors are closed. A list passed to Proxy is not emptied here: its proxies wait through
  // a reference to FCanal, so they must not be called once this object is gone.
  ~TServeurMessagerieMemoire() {
    FLocale.Vider();
    FServiceProfils = nullptr;
    FServiceEnvoi = nullptr;
    FCanal.Couper();
    FConsole->Fermer();
    FServeur->Fermer();
  }

  // The console's proxy of the stand-in's service I, kept in AListe (by default the fixture's).
  template <class I>
  IPtr<I> Proxy(TListeProxiesServicesInvocables* AListe = nullptr) {
    IPtr<IProxyServiceInvocable> proxy = TProxyGeneriqueServiceInvocable::CreerPour<I>(
        CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
            KzDeclarationDe<I>::Declaration(), 0),
        kTypeClientTous, false);
    proxy->SetInvocateur(CreerReference<IInvocateurService, TInvocateurServiceInterlocuteur>(
        IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(FConsole.get())), kTypeClientTous,
        FServeur->GetIdentifiant(), CreerReference<IAttente, TAttentePompe>(FCanal), nullptr));
    (AListe ? *AListe : FLocale).AjouterProxy(proxy);
    return Supports<I>(proxy);
  }

  // One profile on the server, with the identifier "id-<name>".
  void AjouterProfil(const String& ANom, const String& AServeurSmtp) {
    // No check for duplicates: adding "a" twice leaves two profiles with the identifier "id-a".
    TypeProfilMessagerie profil;
    profil.Identifiant = u"id-" + ANom;
    profil.Nom = ANom;
    profil.ConfigSmtp.NomServeur = AServeurSmtp;
    profil.ConfigSmtp.PortTcpServeur = 587;
    profil.ConfigSmtp.TimeOut = 10000;
    profil.ConfigSmtp.CompleterValeursParDefaut();
    Messagerie.Profils.push_back(profil);
  }

  // Declared before the services that receive it, so it is still there when they are destroyed.
  TMessagerieServeurPrincipal Messagerie;
  TJournalServeurPrincipal Journal;

 private:
  // Adds one direction only, the route from AInterlocuteur to AAutre through ABout, hence the two
  // calls in the constructor.
  static void Relier(const IPtr<TInterlocuteur>& AInterlocuteur, const IPtr<TInterlocuteur>& AAutre,
                     const IPtr<TBoutCanalMemoire>& ABout) {
    AInterlocuteur->GetTableRoutage().Inserer(
        AAutre->GetIdentifiant(), {IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(AAutre.get())),
                                   TGUID(),
                                   IPtr<IIntermediaire>(ABout.get()),
                                   {},
                                   false});
  }

  IPtr<TInterlocuteur> FConsole =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x400});
  IPtr<TInterlocuteur> FServeur =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 2});
  // Must stay below FConsole and FServeur, which its initialiser reads.
  TCanalInterlocuteursMemoire FCanal{
      IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(FConsole.get())), TJson::object(),
      IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(FServeur.get())), TJson::object()};
  IPtr<TServiceProfilsMessageriePrincipal> FServiceProfils;
  IPtr<TServiceEnvoiMailServeurPrincipal> FServiceEnvoi;
  TListeProxiesServicesInvocables FLocale;
};

}  // namespace profils_serveur_essai
