/*
 * Checks how routes are learnt, passed on and withdrawn between interlocutors. The first fixture
 * drives real interlocutors through TraiterMessage with encoded declarations, withdrawals and
 * probes; the second calls the routing directly, with the recording owner in place of an
 * interlocutor. In both, test channels keep what is sent to them, so the assertions compare the
 * routing table, the messages given to each hop and the events or traces left behind. A table
 * starts with one route, the owner's own identifier, which is why a count of 1 means that nothing
 * else is known. Both fixtures close the objects obtained from Nouveau before the base teardown
 * runs.
 */
#include <malloc.h>

#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/DeclarationsRoutage.h"
#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteurEssai.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/DeclarationsEssai.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/LiaisonInterlocuteursEssai.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/RoutageEssai.h"
#include "tests/Support/CanalInterlocuteursMemoire.h"

namespace {

using namespace InterlocuteursEssai;

// The explicit upcast selects the IInterlocuteur base. The tests compare raw addresses, and with
// several base classes such a comparison is meaningful only between pointers to the same base.
IPtr<IInterlocuteur> Comme(const IPtr<TInterlocuteur>& AInterlocuteur) {
  return IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(AInterlocuteur.get()));
}

IPtr<IIntermediaire> CommeEtape(const IPtr<TBoutCanalMemoire>& ABout) {
  return IPtr<IIntermediaire>(static_cast<IIntermediaire*>(ABout.get()));
}

std::string Id(const TGUID& AId) { return AId.TexteUtf8(); }

// Same as an ordinary interlocutor with role 1, but with isolation on and its own group given by
// AIsolation.
IPtr<TInterlocuteur> NouvelInterlocuteurIsole(const TGUID& AIsolation) {
  return CreerReference<TInterlocuteur>(
      TypeOptionsInterlocuteur{.Roles = 1, .Isolation = true, .IdIsolation = AIsolation});
}

// Keeps its subscriber on an interlocutor for the test's time.
struct TEcoute {
  // Abonne is set by its default initialiser before this body runs, so it can be subscribed here
  // although it is declared after Interlocuteur.
  explicit TEcoute(const IPtr<TInterlocuteur>& AInterlocuteur) : Interlocuteur(AInterlocuteur) {
    Interlocuteur->GetAbonnes()->Ajouter(IPtr<IInterface>(Abonne->CommeInterface()));
  }
  // Removes the same interface that was added. Holding Interlocuteur as a counted pointer keeps it
  // valid until this call, even if the test has dropped its own reference.
  ~TEcoute() { Interlocuteur->GetAbonnes()->Retirer(IPtr<IInterface>(Abonne->CommeInterface())); }
  std::vector<std::string>& Evenements() { return Abonne->Evenements; }

  IPtr<TInterlocuteur> Interlocuteur;
  IPtr<TAbonneInterlocuteurEssai> Abonne = CreerReference<TAbonneInterlocuteurEssai>();
};

class Routage : public TTestServices {
 protected:
  // Interlocutors are closed in order of creation, then released, before the services of the base
  // fixture go. Several tests have already closed or deactivated one by then, so closing has to
  // tolerate that.
  void TearDown() override {
    for (const IPtr<TInterlocuteur>& i : AFermer) i->Fermer();
    AFermer.clear();
    TTestServices::TearDown();
  }
  // The default argument is evaluated at each call, so two calls without argument give two
  // distinct interlocutors. An interlocutor built with special options is passed in to get the
  // same closing at teardown.
  IPtr<TInterlocuteur> Nouveau(IPtr<TInterlocuteur> AInterlocuteur = NouvelInterlocuteur()) {
    AFermer.push_back(AInterlocuteur);
    return AInterlocuteur;
  }
  // A declaration or withdrawal received by AInterlocuteur through AEtape from ADeclarant.
  static void Recevoir(const IPtr<TInterlocuteur>& AInterlocuteur,
                       const IPtr<IIntermediaire>& AEtape, int32_t AAutorisations,
                       const TGUID& ADeclarant,
                       std::vector<TypeInfoInterlocuteurConnectePortable> AEntrees) {
    // The entries are encoded and go in by the public message entry point, so decoding and its
    // format checks are exercised too. The declarant appears twice: as source of the message and
    // inside its content.
    AInterlocuteur->TraiterMessage(AEtape, ADeclarant, kCibleDeclarationsRoutage, 0, AAutorisations,
                                   EcrireDeclarationsRoutage({ADeclarant, std::move(AEntrees)}));
  }
  // The identifier also serves as the entry's target. Without an itinerary the entry is a
  // provisional one; the declarant and the isolation group stay empty unless a test fills them in.
  static TypeInfoInterlocuteurConnectePortable Entree(const TGUID& AId, const TGUID& AOrig,
                                                      TypeItineraire AItineraire = {}) {
    return {AId, AId, AOrig, TGUID(), 1, NouveauRefJsonObject(), TGUID(), std::move(AItineraire)};
  }
  // The step names an interlocutor by identifier alone, its pointer being null, as the receiver of
  // a declaration from elsewhere would see it.
  static TypeItineraire UneEtape(const TGUID& AId) { return {{nullptr, true, AId, nullptr}}; }

  std::vector<IPtr<TInterlocuteur>> AFermer;
};

TEST_F(Routage, AFirstDeclarationOnANewChannelMakesAnImageLinksItAndTellsBothSides) {
  IPtr<TInterlocuteur> x = Nouveau();
  IPtr<TInterlocuteur> c = Nouveau();
  TEcoute ecouteX(x), ecouteC(c);
  TCanalInterlocuteursMemoire canal(Comme(x), {{"canal", "I"}}, Comme(c), {{"canal", "J"}});
  // i is X's end of the channel and j is C's. Each side's routes must name its own end, which the
  // comparisons below rely on.
  const IPtr<IIntermediaire> i = CommeEtape(canal.Gauche);
  const IPtr<IIntermediaire> j = CommeEtape(canal.Droite);

  DeclarerInterlocuteursConnectes(*x, i);
  // Nothing has reached C yet: the message waits in the channel until Pomper delivers it, so its
  // header can be checked first.
  ASSERT_EQ(canal.Gauche->Envoyes.size(), 1u);
  const TBoutCanalMemoire::TMessage& declaration = canal.Gauche->Envoyes[0];
  EXPECT_EQ(declaration.Source, x->GetIdentifiant());
  EXPECT_EQ(declaration.Cible, kCibleDeclarationsRoutage);
  EXPECT_EQ(declaration.NumeroEchange, 0);
  // Compared with a literal and not with the named constant, so a change in the constant's value
  // shows up here.
  EXPECT_EQ(declaration.Autorisations, 0x521);
  // This one call carries the exchange both ways: C receives X's declaration, and X receives the
  // one C sends back for the new image.
  canal.Pomper();

  // C stands for X with an image G, reached through J and linked with C.
  const auto routeX = c->GetTableRoutage().Chercher(x->GetIdentifiant());
  ASSERT_TRUE(routeX);
  EXPECT_EQ(routeX->Intermediaire.get(), j.get());
  // The declaration came with an itinerary, so the route is final at once.
  EXPECT_FALSE(routeX->InfoItineraireProvisoire);
  auto* g = dynamic_cast<TInterlocuteur*>(routeX->Cible.get());
  ASSERT_TRUE(g && g->EstImage());
  EXPECT_EQ(g->GetIdInterlocuteurOrig(), x->GetIdentifiant());
  EXPECT_EQ(g->GetIdInterlocuteurDeclarant(), x->GetIdentifiant());
  EXPECT_EQ(g->GetInfoProtection()->GetObjetJson(), x->GetInfoProtection()->GetObjetJson());
  const TGUID idG = g->GetIdentifiant();
  const auto routeG = c->GetTableRoutage().Chercher(idG);
  ASSERT_TRUE(routeG);
  // The image is its own way in: messages for G's identifier are handed to G, while those for X go
  // through the channel.
  EXPECT_EQ(routeG->Intermediaire.get(), static_cast<IIntermediaire*>(g));
  EXPECT_TRUE(g->GetTableRoutage().Contient(c->GetIdentifiant()));
  EXPECT_TRUE(g->GetTableRoutage().Contient(x->GetIdentifiant()));

  // X learnt G's identifier as one of its own images elsewhere.
  const auto chezX = x->GetTableRoutage().Chercher(idG);
  ASSERT_TRUE(chezX);
  // For X, G's identifier is another name for itself, so the target is X although the way there is
  // the channel. That is what puts it in the list of X's images.
  EXPECT_EQ(chezX->Cible.get(), static_cast<IInterlocuteur*>(x.get()));
  EXPECT_EQ(chezX->Intermediaire.get(), i.get());
  EXPECT_EQ(x->GetIdentifiantsImages(), std::vector<TGUID>{idG});
  EXPECT_EQ(ecouteX.Evenements(), std::vector<std::string>{"ajout image " + Id(idG)});
  EXPECT_EQ(ecouteC.Evenements(), std::vector<std::string>{"connexion " + Id(idG)});
  ASSERT_EQ(c->GetInterlocuteursAccessibles().size(), 1u);
  EXPECT_EQ(c->GetInterlocuteursAccessibles()[0].get(), static_cast<IInterlocuteur*>(g));

  // The itinerary, with the image filled in for X's step.
  const TypeItineraire itineraire = c->GetItineraire(x->GetIdentifiant());
  ASSERT_EQ(itineraire.size(), 3u);
  EXPECT_TRUE(itineraire[0].EstInterlocuteur);
  EXPECT_EQ(itineraire[0].IDInterlocuteur, x->GetIdentifiant());
  EXPECT_EQ(itineraire[0].Interlocuteur.get(), static_cast<IInterlocuteur*>(g));
  // Pointers are compared, not contents: the step hands out the image's own protection object.
  EXPECT_EQ(itineraire[0].GetInfoProtection().get(), g->GetInfoProtection().get());
  EXPECT_EQ(itineraire[1].GetInfoProtection()->GetObjetJson().dump(), R"({"canal":"I"})");
  EXPECT_EQ(itineraire[2].GetInfoProtection()->GetObjetJson().dump(), R"({"canal":"J"})");

  // X withdraws itself: G's routes go by cascade and G ends with its origin.
  Recevoir(c, j, kAutorisationsRetraits, x->GetIdentifiant(), {Entree(x->GetIdentifiant(), {})});
  // Only X was named in the withdrawal. Losing the route to its origin is what ends the image.
  EXPECT_FALSE(g->EstActif());
  // Three routes, C's own, X's and G's, have gone back to one.
  EXPECT_EQ(c->GetTableRoutage().Nombre(), 1u);
  EXPECT_TRUE(c->GetInterlocuteursAccessibles().empty());
  EXPECT_EQ(ecouteC.Evenements().back(), "deconnexion " + Id(idG));
  canal.Couper();
}

TEST_F(Routage, AProvisionalRouteTakesALaterItineraryAndAFinalOneIgnoresRepeats) {
  IPtr<TInterlocuteur> c = Nouveau();
  IPtr<TInterlocuteur> voisin = Nouveau();
  // The neighbour is there to show what C passes on, and later to show that a repeat passes
  // nothing on.
  ConnecterInterlocuteurs(Comme(c), Comme(voisin));
  TEcoute ecouteVoisin(voisin);
  auto canal = CreerReference<TIntermediaireEssai>();
  const IPtr<IIntermediaire> etape(canal.get());
  const TGUID d = NouveauGuid();
  const TGUID o = NouveauGuid();

  // No itinerary is given, so the route is usable as a target but marked provisional. A final
  // declaration may still complete it.
  Recevoir(c, etape, kAutorisationsDeclarations, o, {Entree(d, o)});
  auto route = c->GetTableRoutage().Chercher(d);
  ASSERT_TRUE(route);
  EXPECT_TRUE(route->InfoItineraireProvisoire);
  EXPECT_TRUE(c->GetItineraire(d).empty()) << "a provisional route gives no itinerary";
  const IInterlocuteur* image = route->Cible.get();
  ASSERT_TRUE(voisin->GetTableRoutage().Contient(d)) << "propagated to the linked interlocutor";

  Recevoir(c, etape, kAutorisationsDeclarations, o, {Entree(d, o, UneEtape(o))});
  // The route is looked up again, since the second declaration may have replaced what the first
  // lookup returned.
  route = c->GetTableRoutage().Chercher(d);
  EXPECT_FALSE(route->InfoItineraireProvisoire);
  // Completing the route must not create a second image for the same origin.
  EXPECT_EQ(route->Cible.get(), image);
  EXPECT_EQ(route->Intermediaire.get(), etape.get());
  EXPECT_EQ(c->GetItineraire(d).size(), 2u) << "its step and the channel's";
  // Events, routes and messages are counted before the repeat, so the checks after it do not
  // depend on how many the first two declarations caused.
  const size_t evenements = ecouteVoisin.Evenements().size();
  const size_t routesVoisin = voisin->GetTableRoutage().Nombre();
  const size_t renvoyes = canal->Messages.size();

  Recevoir(c, etape, kAutorisationsDeclarations, o, {Entree(d, o, UneEtape(o))});
  EXPECT_EQ(c->GetItineraire(d).size(), 2u);
  EXPECT_EQ(ecouteVoisin.Evenements().size(), evenements);
  EXPECT_EQ(voisin->GetTableRoutage().Nombre(), routesVoisin);
  EXPECT_EQ(canal->Messages.size(), renvoyes) << "nothing goes back to where it came from";
}

TEST_F(Routage, EntriesSharingAnOriginShareOneImageAndAnOwnOriginRoutesHere) {
  IPtr<TInterlocuteur> c = Nouveau();
  TEcoute ecoute(c);
  auto canal = CreerReference<TIntermediaireEssai>();
  const TGUID o = NouveauGuid();
  const TGUID d1 = NouveauGuid();
  const TGUID d2 = NouveauGuid();
  const TGUID autreImage = NouveauGuid();
  // Two entries share origin o and the third names C itself as its origin. The first two must lead
  // to one image, and the third to C, without an image.
  Recevoir(c, IPtr<IIntermediaire>(canal.get()), kAutorisationsDeclarations, o,
           {Entree(d1, o, UneEtape(o)), Entree(d2, o, UneEtape(o)),
            Entree(autreImage, c->GetIdentifiant(), UneEtape(o))});
  const auto r1 = c->GetTableRoutage().Chercher(d1);
  const auto r2 = c->GetTableRoutage().Chercher(d2);
  ASSERT_TRUE(r1 && r2);
  EXPECT_EQ(r1->Cible.get(), r2->Cible.get());
  EXPECT_EQ(c->GetInterlocuteursAccessibles().size(), 1u);
  EXPECT_EQ(c->GetTableRoutage().Chercher(autreImage)->Cible.get(),
            static_cast<IInterlocuteur*>(c.get()));
  // An identifier whose origin is C counts as one of C's images elsewhere; d1 and d2, whose origin
  // is o, do not.
  EXPECT_EQ(c->GetIdentifiantsImages(), std::vector<TGUID>{autreImage});
  // The image's own routes come with its linking, after.
  EXPECT_EQ(ecoute.Evenements(),
            (std::vector<std::string>{"ajout image " + Id(autreImage),
                                      "connexion " + Id(r1->Cible->GetIdentifiant())}));
}

TEST_F(Routage, ItsOwnDeclarationComingBackForAnUnknownOriginIsAnsweredByAWithdrawal) {
  IPtr<TInterlocuteur> c = Nouveau();
  auto canal = CreerReference<TIntermediaireEssai>();
  const TGUID o = NouveauGuid();
  TypeInfoInterlocuteurConnectePortable entree = Entree(NouveauGuid(), o, UneEtape(o));
  // The entry says that C declared it, while the message comes from someone else. It is this field
  // of the entry, not the sender, that marks the declaration as C's own coming back.
  entree.IdInterlocuteurDeclarant = c->GetIdentifiant();
  Recevoir(c, IPtr<IIntermediaire>(canal.get()), kAutorisationsDeclarations, NouveauGuid(),
           {entree});
  // Nothing was learnt: accepting the entry would have made C route an origin it does not know, on
  // the strength of its own old declaration.
  EXPECT_EQ(c->GetTableRoutage().Nombre(), 1u);
  ASSERT_EQ(canal->Messages.size(), 1u);
  EXPECT_EQ(canal->Messages[0].Autorisations, 0x122);
  const auto retrait = LireDeclarationsRoutage(canal->Messages[0].Octets);
  EXPECT_EQ(retrait.IdInterlocuteurDeclarant, c->GetIdentifiant());
  ASSERT_EQ(retrait.InfoConnectes.size(), 1u);
  // The withdrawal names the origin o, not the identifier the entry carried, so that the sender
  // drops the unknown origin itself.
  EXPECT_EQ(retrait.InfoConnectes[0].Identifiant, o);
  EXPECT_EQ(retrait.InfoConnectes[0].IdCible, o);
}

TEST_F(Routage, AProbeTravelsToTheDestinationsHopEndsThereOrIsAnsweredByAWithdrawal) {
  IPtr<TInterlocuteur> c = Nouveau();
  auto entree = CreerReference<TIntermediaireEssai>();
  auto sortie = CreerReference<TIntermediaireEssai>();
  const TGUID d = NouveauGuid();
  Recevoir(c, IPtr<IIntermediaire>(sortie.get()), kAutorisationsDeclarations, d,
           {Entree(d, d, UneEtape(d))});
  // Learning d made an image whose identifier was declared back on the same channel. That message
  // is cleared so the probe is the first one seen.
  sortie->Messages.clear();
  const TGUID sondeur = NouveauGuid();
  // A probe has no content and exchange number 0. It comes in by a different hop from the one that
  // leads to d, so forwarding and answering can be told apart.
  auto sonder = [&](const TGUID& ACible) {
    c->TraiterMessage(IPtr<IIntermediaire>(entree.get()), sondeur, ACible, 0,
                      kAutorisationsSondeCanal, {});
  };

  sonder(d);
  ASSERT_EQ(sortie->Messages.size(), 1u);
  // The probe keeps its sender when it is passed on; C does not put itself in as the source.
  EXPECT_EQ(sortie->Messages[0].Source, sondeur);
  EXPECT_EQ(sortie->Messages[0].Cible, d);
  EXPECT_EQ(sortie->Messages[0].Autorisations, 0x4100);
  EXPECT_TRUE(sortie->Messages[0].Octets.empty());

  sonder(c->GetIdentifiant());
  EXPECT_TRUE(entree->Messages.empty()) << "a probe that reaches its destination ends there";

  const TGUID inconnu = NouveauGuid();
  sonder(inconnu);
  ASSERT_EQ(entree->Messages.size(), 1u);
  EXPECT_EQ(entree->Messages[0].Autorisations, 0x122);
  const auto retrait = LireDeclarationsRoutage(entree->Messages[0].Octets);
  ASSERT_EQ(retrait.InfoConnectes.size(), 1u);
  EXPECT_EQ(retrait.InfoConnectes[0].Identifiant, inconnu);
  EXPECT_EQ(retrait.InfoConnectes[0].IdCible, inconnu);
  // C knows no origin for an unknown identifier, so the field stays empty in the answer.
  EXPECT_EQ(retrait.InfoConnectes[0].IdInterlocuteurOrig, TGUID());
}

TEST_F(Routage, ASecondChannelDeclaringWhatAnOlderOneStillCarriesIsRefusedAfterAProbe) {
  IPtr<TInterlocuteur> c = Nouveau();
  auto ancien = CreerReference<TIntermediaireEssai>();
  auto nouveau = CreerReference<TIntermediaireEssai>();
  const TGUID x = NouveauGuid();
  Recevoir(c, IPtr<IIntermediaire>(ancien.get()), kAutorisationsDeclarations, x,
           {Entree(x, x, UneEtape(x))});
  // The route count is taken with the first channel's route and image in place. The clearing and
  // the late subscription after it leave only what the second channel causes.
  const size_t routes = c->GetTableRoutage().Nombre();
  ancien->Messages.clear();
  TEcoute ecoute(c);

  Recevoir(c, IPtr<IIntermediaire>(nouveau.get()), kAutorisationsDeclarations, x,
           {Entree(x, x, UneEtape(x))});
  // Dropped, and said once: what and why.
  EXPECT_EQ(ecoute.Evenements(),
            std::vector<std::string>{
                "Déclarations de " + Id(x) +
                " ignorées (1 entrée(s)) : Le canal de communication utilisé précédemment n'est "
                "pas encore fermé. Veuillez retenter de vous connecter ultérieurement."});
  // The probe goes to the old channel, with x as its target, to find out whether that way still
  // works. The new channel gets no route in the meantime.
  ASSERT_EQ(ancien->Messages.size(), 1u);
  EXPECT_EQ(ancien->Messages[0].Autorisations, 0x4100);
  EXPECT_EQ(ancien->Messages[0].Cible, x);
  EXPECT_EQ(c->GetTableRoutage().Nombre(), routes);
  EXPECT_EQ(c->GetTableRoutage().Chercher(x)->Intermediaire.get(),
            static_cast<IIntermediaire*>(ancien.get()));

  // The refusal itself, as AjouterInterlocuteursConnectes raises it.
  TypeInfosInterlocuteursConnectes infos = {{x, Comme(c), TGUID(), UneEtape(x), false}};
  // With the last argument true, the channel check applies and the exception reaches the caller.
  // By TraiterMessage the same refusal ended as one event, and the call returned normally.
  EXPECT_RAISES_MESSAGE(
      c->AjouterInterlocuteursConnectes(infos, IPtr<IIntermediaire>(nouveau.get()), true),
      ERoutageImpossibleSilencieux,
      u"Le canal de communication utilisé précédemment n'est pas encore fermé. Veuillez retenter "
      u"de vous connecter ultérieurement.");
}

TEST_F(Routage, InIsolationARouteReachesAHopOnlyWithinItsIsolationIdentifiers) {
  const TGUID propre = NouveauGuid();
  const TGUID i1 = NouveauGuid();
  const TGUID i2 = NouveauGuid();
  IPtr<TInterlocuteur> c = Nouveau(NouvelInterlocuteurIsole(propre));
  auto h1 = CreerReference<TIntermediaireEssai>();
  auto h2 = CreerReference<TIntermediaireEssai>();
  auto vide = CreerReference<TIntermediaireEssai>();
  // Makes a new peer, its own origin, known to C through AEtape and within the group AIsolation,
  // and returns its identifier.
  auto declarer = [&](const IPtr<TIntermediaireEssai>& AEtape, const TGUID& AIsolation) {
    const TGUID d = NouveauGuid();
    TypeInfoInterlocuteurConnectePortable entree = Entree(d, d, UneEtape(d));
    entree.IdIsolation = AIsolation;
    Recevoir(c, IPtr<IIntermediaire>(AEtape.get()), kAutorisationsDeclarations, d, {entree});
    return d;
  };
  // Collects what C would tell the hop now. A set is enough, since the order of the listing does
  // not matter here.
  auto identifiants = [&](const IPtr<TIntermediaireEssai>& AEtape) {
    std::set<TGUID> ids;
    for (const auto& info :
         c->GetInterlocuteursConnectes(IPtr<IIntermediaire>(AEtape.get()), false))
      ids.insert(info.Identifiant);
    return ids;
  };
  const TGUID d1 = declarer(h1, i1);
  const TGUID d2 = declarer(h2, i2);
  // A hop that carries no route yet gets only what belongs to nobody or to C's own group.
  EXPECT_EQ(identifiants(vide), std::set<TGUID>{c->GetIdentifiant()});
  const TGUID image1 = c->GetTableRoutage().Chercher(d1)->Cible->GetIdentifiant();
  // h1 carries a route of group i1, so it hears of that group: d1 and the image made for it,
  // besides C itself. Routes it supplied are listed too; d2, of group i2, is not.
  EXPECT_EQ(identifiants(h1), (std::set<TGUID>{c->GetIdentifiant(), d1, image1}));

  // Declared to h1: d2's group is not h1's, so h1 hears nothing of it.
  ASSERT_FALSE(h1->Messages.empty());
  // This looks at what was really sent, whereas the sets above come from a query. Both have to
  // respect the groups.
  for (const auto& message : h1->Messages)
    for (const auto& entree : LireDeclarationsRoutage(message.Octets).InfoConnectes)
      EXPECT_NE(entree.Identifiant, d2);

  // A route through h1 without isolation identifier opens h1 to everything.
  const TGUID libre = NouveauGuid();
  // The route is put straight into the table, so no image is made and nothing is declared. It
  // changes only the set of groups that h1 carries.
  c->GetTableRoutage().Inserer(libre,
                               {Comme(c), TGUID(), IPtr<IIntermediaire>(h1.get()), {}, false});
  EXPECT_TRUE(identifiants(h1).contains(d2));
  EXPECT_EQ(identifiants(h1).size(), c->GetTableRoutage().Nombre());
  // Removed by hand for the same reason: it was never declared, so no withdrawal would take it
  // out.
  c->GetTableRoutage().Retirer(libre);
}

TEST_F(Routage, LinkingNeedsBothSidesActiveAndAFailedSecondDirectionUndoesTheFirst) {
  IPtr<TInterlocuteur> a = Nouveau();
  IPtr<TInterlocuteur> b = Nouveau();
  // Linking with an inactive side is no error; it simply leaves A's table as it was.
  b->SetActif(false);
  ConnecterInterlocuteurs(Comme(a), Comme(b));
  EXPECT_EQ(a->GetTableRoutage().Nombre(), 1u);
  b->SetActif(true);
  // Reactivation gives B its own route back and nothing more. The link attempted while it was
  // inactive is not made up for.
  EXPECT_EQ(b->GetTableRoutage().Nombre(), 1u);

  ConnecterInterlocuteurs(Comme(a), Comme(b));
  EXPECT_TRUE(a->GetTableRoutage().Contient(b->GetIdentifiant()));
  EXPECT_TRUE(b->GetTableRoutage().Contient(a->GetIdentifiant()));
  DeconnecterInterlocuteurs(Comme(a), Comme(b));
  EXPECT_EQ(a->GetTableRoutage().Nombre(), 1u);
  EXPECT_EQ(b->GetTableRoutage().Nombre(), 1u);

  // The second side cannot pass A's routes on: its channel fails.
  IPtr<TInterlocuteur> refusant = Nouveau();
  auto panne = CreerReference<TIntermediaireEssai>();
  panne->Erreur = u"canal en panne";
  // The failing hop must already be in the table when the link is made. Having a route through it,
  // the interlocutor has to declare A's routes there, and that is the send that raises.
  refusant->GetTableRoutage().Inserer(
      NouveauGuid(), {Comme(refusant), TGUID(), IPtr<IIntermediaire>(panne.get()), {}, false});
  // Counted after the insertion, so the expected value includes the route through the failing
  // channel.
  const size_t routesRefusant = refusant->GetTableRoutage().Nombre();
  // The error reaches the caller of the link, but both tables must first be back to their earlier
  // state.
  EXPECT_RAISES_MESSAGE(ConnecterInterlocuteurs(Comme(a), Comme(refusant)), Exception,
                        u"canal en panne");
  EXPECT_EQ(a->GetTableRoutage().Nombre(), 1u) << "the first direction is withdrawn";
  EXPECT_EQ(refusant->GetTableRoutage().Nombre(), routesRefusant);
}

TEST_F(Routage, DeactivationWithdrawsFromLinkedInterlocutorsAndTellsTheirSubscribers) {
  IPtr<TInterlocuteur> a = Nouveau();
  IPtr<TInterlocuteur> b = Nouveau();
  IPtr<TInterlocuteur> c = Nouveau();
  ConnecterInterlocuteurs(Comme(a), Comme(b));
  ConnecterInterlocuteurs(Comme(b), Comme(c));
  EXPECT_TRUE(a->GetTableRoutage().Contient(c->GetIdentifiant())) << "through B";
  // Subscribed after the links are made, so the connection events are not in the list and the
  // departure of C stands alone.
  TEcoute ecouteB(b);
  c->SetActif(false);
  EXPECT_FALSE(a->GetTableRoutage().Contient(c->GetIdentifiant()));
  EXPECT_FALSE(b->GetTableRoutage().Contient(c->GetIdentifiant()));
  EXPECT_EQ(ecouteB.Evenements(),
            std::vector<std::string>{"deconnexion " + Id(c->GetIdentifiant())});
}

TEST_F(Routage, ARefusedSourceIsForgottenWhenItLosesItsRoute) {
  IPtr<TInterlocuteur> a = Nouveau();
  IPtr<TInterlocuteur> b = Nouveau();
  ConnecterInterlocuteurs(Comme(a), Comme(b));
  IPtr<TServiceEssai> service = CreerServiceInvocable<TServiceEssai>(b->GetListeProxies());
  // From here B turns away A's requests. The refusal is tied to A's route in B, so undoing the
  // link has to erase it; linking again must start afresh.
  b->BloquerSource(a->GetIdentifiant(), 0, u"refusé");
  DeconnecterInterlocuteurs(Comme(a), Comme(b));
  ConnecterInterlocuteurs(Comme(a), Comme(b));
  // Sent through A to B, source and target being their identifiers. One call on the service shows
  // that the request was let through.
  a->TraiterRequete(a->GetIdentifiant(), b->GetIdentifiant(), 0, 0, IServiceEssai::IID, 3, {}, {});
  EXPECT_EQ(service->Appels, 1);
}

TEST_F(Routage, AnItineraryLongerThanTheInterlocutorsBoundRefusesItsMessage) {
  TypeOptionsInterlocuteur options{.Roles = 1};
  options.EtapesItineraireMax = 2;
  IPtr<TInterlocuteur> c = Nouveau(CreerReference<TInterlocuteur>(options));
  auto canal = CreerReference<TIntermediaireEssai>();
  const TGUID x = NouveauGuid();
  TypeItineraire troisEtapes = UneEtape(x);
  // Appends two copies of the first step, giving 1 + 2 = 3. This form of insert takes a value, so
  // an element of the same vector may be passed to it.
  troisEtapes.insert(troisEtapes.end(), 2, troisEtapes[0]);
  // Three steps exceed the bound of 2. A malformed message raises out of TraiterMessage, unlike a
  // refused declaration, which is reported as an event.
  EXPECT_RAISES_MESSAGE(Recevoir(c, IPtr<IIntermediaire>(canal.get()), kAutorisationsDeclarations,
                                 x, {Entree(x, x, troisEtapes)}),
                        Exception, u"Les informations de routage ont un format incorrect");
  EXPECT_EQ(c->GetTableRoutage().Nombre(), 1u);

  // Two steps equal the bound and are accepted, so the limit is inclusive.
  troisEtapes.pop_back();
  Recevoir(c, IPtr<IIntermediaire>(canal.get()), kAutorisationsDeclarations, x,
           {Entree(x, x, troisEtapes)});
  EXPECT_TRUE(c->GetTableRoutage().Contient(x));
}

#if defined(__SANITIZE_ADDRESS__)
// Declared by hand, as it comes from the sanitizer's runtime, which replaces the allocator when
// this build is chosen.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Heap in use, from the allocator's counters.
size_t Tas() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  // The fields of mallinfo2 are size_t, where those of the older mallinfo are int and wrap on a
  // large heap.
  return mallinfo2().uordblks;
#endif
}

TEST_F(Routage, ImagesShareTheItinerariesTheyLearnWhateverTheirLength) {
  // What n peers declared in one message cost, with itineraries of AEtapes steps: every image
  // learns every route, so a copied itinerary would cost n times its length per peer.
  constexpr size_t n = 32;
  auto coutParPair = [&](size_t AEtapes) {
    IPtr<TInterlocuteur> c = Nouveau();
    auto canal = CreerReference<TIntermediaireEssai>();
    TypeInfoInterlocuteursConnectesPortableEtDeclarant message = DeclarationsEssai::MessagePairs(n);
    // Pads the itinerary by repeating its first step, so the message needs at least one step per
    // entry. The number of routes stays the same and only their length varies.
    for (TypeInfoInterlocuteurConnectePortable& entree : message.InfoConnectes)
      entree.InfoItineraire.resize(AEtapes, entree.InfoItineraire[0]);
    // Encoded before the first measure, so that the buffer is not part of the difference.
    const TBytes octets = EcrireDeclarationsRoutage(message);
    const size_t avant = Tas();
    c->TraiterMessage(IPtr<IIntermediaire>(canal.get()), DeclarationsEssai::kDeclarant,
                      kCibleDeclarationsRoutage, 0, kAutorisationsDeclarations, octets);
    const size_t apres = Tas();
    EXPECT_EQ(c->GetInterlocuteursAccessibles().size(), n);
    const auto image = c->GetInterlocuteursAccessibles()[0];
    // The image needs one step more than C would: the declared steps, one for the channel and one
    // more. For 2 declared steps that is 4, for 60 it is 62.
    EXPECT_EQ(image->GetItineraire(message.InfoConnectes[1].Identifiant).size(), AEtapes + 2);
    // Closed here, after the second measure, so this run's routes do not wait for teardown while
    // the next run is measured.
    c->Fermer();
    return static_cast<double>(apres - avant) / n;
  };
  const double court = coutParPair(2);
  // Subtracting the short run cancels the costs that do not depend on length. It leaves 60 - 2 =
  // 58 steps, with 400 bytes allowed for each, so 23,200 per peer. Copying per image would exceed
  // this on identifiers alone: 16 bytes times 32 images is 512 per step.
  const double long_ = coutParPair(60);
  // The route's own copy, a few hundred bytes per step at most; a copy per image would be 32.
  EXPECT_LT(long_ - court, 58 * 400.0);
}

TEST_F(Routage, OneMessageOfManyPeersIsTakenInOnePass) {
  // Each image used to be linked, and every set re-sorted, once per entry: 300 entries took
  // minutes.
  constexpr size_t n = 300;
  IPtr<TInterlocuteur> c = Nouveau();
  auto canal = CreerReference<TBoutCanalMemoire>(TJson::object());
  // The end still records what it is given: the messages are counted in Envoyes at the end of the
  // test.
  canal->Ouvert = false;
  c->TraiterMessage(IPtr<IIntermediaire>(static_cast<IIntermediaire*>(canal.get())),
                    DeclarationsEssai::kDeclarant, kCibleDeclarationsRoutage, 0,
                    kAutorisationsDeclarations, DeclarationsEssai::DeclarationsPairs(n));
  EXPECT_EQ(c->GetInterlocuteursAccessibles().size(), n);
  // For each of the 300 peers there is a route to the peer and one to its image, plus C's own:
  // 601.
  EXPECT_EQ(c->GetTableRoutage().Nombre(), 2 * n + 1);
  EXPECT_EQ(canal->Envoyes.size(), n) << "each image's own identifier declared back";
}

// The routing without its interlocutor: the owner records what it is asked, the hops what they
// are given.
class RoutageSeul : public TTestServices {
 protected:
  // Closing an owner also closes the images it kept, including those the routing had already given
  // up.
  void TearDown() override {
    for (const IPtr<RoutageEssai::TProprietaireRoutage>& p : AFermer) p->Fermer();
    AFermer.clear();
    TTestServices::TearDown();
  }
  // Without AIdOrig the owner is its own origin. Giving another identifier makes it stand for
  // someone else, which matters when that origin is withdrawn.
  IPtr<RoutageEssai::TProprietaireRoutage> Nouveau(bool AIsolation = false,
                                                   const TGUID& AIdIsolation = TGUID(),
                                                   std::optional<TGUID> AIdOrig = std::nullopt) {
    const TGUID id = NouveauGuid();
    auto p = CreerReference<RoutageEssai::TProprietaireRoutage>(
        TypeIdentiteRoutage{id, AIdOrig.value_or(id), AIsolation, AIdIsolation});
    AFermer.push_back(p);
    return p;
  }
  static TypeInfoInterlocuteursConnectesPortableEtDeclarant Message(
      const TGUID& ADeclarant, std::vector<TypeInfoInterlocuteurConnectePortable> AEntrees) {
    return {ADeclarant, std::move(AEntrees)};
  }
  // The itinerary has one step, the origin, so these entries never make a provisional route.
  static TypeInfoInterlocuteurConnectePortable Entree(const TGUID& AId, const TGUID& AOrig) {
    return {AId,     AId,
            AOrig,   TGUID(),
            1,       NouveauRefJsonObject(),
            TGUID(), {{nullptr, true, AOrig, nullptr}}};
  }
  static IPtr<IIntermediaire> Etape(const IPtr<TIntermediaireEssai>& AEtape) {
    return IPtr<IIntermediaire>(AEtape.get());
  }

  std::vector<IPtr<RoutageEssai::TProprietaireRoutage>> AFermer;
};

TEST_F(RoutageSeul, ADeclarationMakesOneImagePerOriginAndDeclaresItsIdentifierBack) {
  IPtr<RoutageEssai::TProprietaireRoutage> p = Nouveau();
  auto canal = CreerReference<TIntermediaireEssai>();
  const TGUID x = NouveauGuid();
  const TGUID y = NouveauGuid();
  const TGUID autreDeX = NouveauGuid();
  // Three entries with two distinct origins, x twice and y once, so two images are expected.
  p->Routage.TraiterDeclarations(Etape(canal),
                                 Message(x, {Entree(x, x), Entree(autreDeX, x), Entree(y, y)}));

  ASSERT_EQ(p->Images.size(), 2u);
  EXPECT_EQ(p->Images[0]->GetIdInterlocuteurOrig(), x);
  EXPECT_EQ(p->Images[0]->GetIdInterlocuteurDeclarant(), x);
  // The second identifier of x leads to the image made for the first one; no third image was
  // requested from the owner.
  EXPECT_EQ(p->Routage.Table().Trouver(autreDeX)->Cible, p->Images[0]);
  EXPECT_EQ(p->Routage.Table().Trouver(y)->Cible, p->Images[1]);
  EXPECT_EQ(p->Routage.Table().Trouver(y)->Intermediaire.get(), Etape(canal).get());
  EXPECT_EQ(p->Routage.Accessibles().size(), 2u);
  // Each image, linked, is declared on the channel the peers came through.
  ASSERT_EQ(canal->Messages.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(canal->Messages[i].Autorisations, kAutorisationsDeclarations);
    const auto declaration = LireDeclarationsRoutage(canal->Messages[i].Octets);
    // Each message declares one image alone. The identifiers received from the channel are not
    // sent back to it.
    ASSERT_EQ(declaration.InfoConnectes.size(), 1u);
    EXPECT_EQ(declaration.InfoConnectes[0].Identifiant, p->Images[i]->GetIdentifiant());
  }
  EXPECT_TRUE(p->Images[1]->GetInterlocuteursAccessibles().size() >= 2u)
      << "an image reaches its owner and the other image";
  EXPECT_TRUE(p->Traces.empty());
}

TEST_F(RoutageSeul, AWithdrawalCascadesToTheImagesAndLeavesTheOwnersOriginAlone) {
  IPtr<RoutageEssai::TProprietaireRoutage> p = Nouveau();
  auto canal = CreerReference<TIntermediaireEssai>();
  const TGUID x = NouveauGuid();
  p->Routage.TraiterDeclarations(Etape(canal), Message(x, {Entree(x, x)}));
  ASSERT_EQ(p->Images.size(), 1u);
  // Drops the declaration of the image, so that the last check sees only what the withdrawal
  // causes.
  canal->Messages.clear();

  p->Routage.TraiterRetraits(Etape(canal), Message(x, {Entree(x, x)}));
  EXPECT_FALSE(p->Images[0]->EstActif()) << "its origin is gone";
  EXPECT_EQ(p->Routage.Table().Nombre(), 1u);
  EXPECT_TRUE(p->Routage.Accessibles().empty());
  // The owner is its own origin and its identifier was not withdrawn, so it must not be told to
  // end.
  EXPECT_EQ(p->OriginesRetirees, 0);
  // At least one notice is required, not an exact number, since a cascade may take routes out in
  // more than one step.
  EXPECT_GE(p->Retraits, 1);
  EXPECT_TRUE(canal->Messages.empty()) << "nothing goes back to where the withdrawal came from";
}

TEST_F(RoutageSeul, AnOwnerThatStandsForAnotherEndsWhenItsOriginIsWithdrawn) {
  const TGUID origine = NouveauGuid();
  IPtr<RoutageEssai::TProprietaireRoutage> p = Nouveau(false, TGUID(), origine);
  auto canal = CreerReference<TIntermediaireEssai>();
  // The owner's origin is routed by hand through the channel, with the owner itself as target. The
  // withdrawal then comes from the hop that the route names.
  p->Routage.Table().Inserer(origine, {p->InterlocuteurRoute(), TGUID(), Etape(canal), {}, false});
  p->Routage.TraiterRetraits(Etape(canal), Message(origine, {Entree(origine, origine)}));
  EXPECT_EQ(p->OriginesRetirees, 1);
}

TEST_F(RoutageSeul, AProbeGoesToTheDestinationsHopOrIsAnsweredByAWithdrawal) {
  IPtr<RoutageEssai::TProprietaireRoutage> p = Nouveau();
  auto entree = CreerReference<TIntermediaireEssai>();
  auto sortie = CreerReference<TIntermediaireEssai>();
  const TGUID d = NouveauGuid();
  // Inserted directly, so no image is made and no declaration is sent to the exit hop. That is why
  // its messages need no clearing before the probe.
  p->Routage.Table().Inserer(d, {p->InterlocuteurRoute(), TGUID(), Etape(sortie), {}, false});
  const TGUID sondeur = NouveauGuid();

  p->Routage.TraiterSondeCanal(Etape(entree), sondeur, d, kAutorisationsSondeCanal);
  ASSERT_EQ(sortie->Messages.size(), 1u);
  EXPECT_EQ(sortie->Messages[0].Source, sondeur);
  EXPECT_EQ(sortie->Messages[0].Autorisations, kAutorisationsSondeCanal);

  const TGUID inconnu = NouveauGuid();
  p->Routage.TraiterSondeCanal(Etape(entree), sondeur, inconnu, kAutorisationsSondeCanal);
  ASSERT_EQ(entree->Messages.size(), 1u);
  EXPECT_EQ(entree->Messages[0].Autorisations, kAutorisationsRetraits);
  EXPECT_EQ(LireDeclarationsRoutage(entree->Messages[0].Octets).InfoConnectes[0].Identifiant,
            inconnu);
}

TEST_F(RoutageSeul, InIsolationAHopLearnsOnlyRoutesOfItsOwnGroups) {
  const TGUID propre = NouveauGuid();
  IPtr<RoutageEssai::TProprietaireRoutage> p = Nouveau(true, propre);
  auto h1 = CreerReference<TIntermediaireEssai>();
  auto h2 = CreerReference<TIntermediaireEssai>();
  const TGUID i1 = NouveauGuid();
  const TGUID d1 = NouveauGuid();
  const TGUID d2 = NouveauGuid();
  const TGUID commun = NouveauGuid();
  p->Routage.Table().Inserer(d1, {p->InterlocuteurRoute(), i1, Etape(h1), {}, false});
  // d2 gets a group of its own that no other route carries, and its hop is h2, so nothing links it
  // to h1.
  p->Routage.Table().Inserer(d2, {p->InterlocuteurRoute(), NouveauGuid(), Etape(h2), {}, false});
  p->Routage.Table().Inserer(commun, {p->InterlocuteurRoute(), propre, Etape(h2), {}, false});
  std::set<TGUID> ids;
  for (const auto& info : p->Routage.InterlocuteursConnectes(Etape(h1), false))
    ids.insert(info.Identifiant);
  // h1 hears of d1 through its group i1, and of the owner and commun, which are in the owner's own
  // group. commun is included although its hop is h2.
  EXPECT_EQ(ids, (std::set<TGUID>{p->GetIdentifiant(), d1, commun}));
}

TEST_F(RoutageSeul, ARefusedDeclarationIsWithdrawnWholeAndTracedOnce) {
  IPtr<RoutageEssai::TProprietaireRoutage> p = Nouveau();
  auto canal = CreerReference<TIntermediaireEssai>();
  // Sending fails, while receiving does not. The declaration is taken and the image made; the
  // error comes when the image's identifier is declared back.
  canal->Erreur = u"canal en panne";
  const TGUID x = NouveauGuid();
  p->Routage.TraiterDeclarations(Etape(canal), Message(x, {Entree(x, x)}));
  // The route to x and the image's route are both undone, and the error does not leave
  // TraiterDeclarations: it becomes the trace checked last.
  EXPECT_EQ(p->Routage.Table().Nombre(), 1u);
  // The image is still in the owner's list because that list keeps what was created. Its
  // inactivity is what shows that it was given up.
  ASSERT_EQ(p->Images.size(), 1u);
  EXPECT_FALSE(p->Images[0]->EstActif());
  EXPECT_EQ(p->Traces, std::vector<String>{u"Déclarations de " + x.Texte() +
                                           u" ignorées (1 entrée(s)) : canal en panne"});
}

}  // namespace
