/*
 * Checks how an interlocutor consults its subscribers before sending a notification and when
 * verifying application constraints. The fixture creates one interlocutor and adds recording
 * subscribers to it; a test sets a refusal on them, calls the interlocutor, then compares its
 * answer with what each subscriber saw. The last tests follow the exception parameter through the
 * binary formatter, then through a caller proxy joined to a server proxy by a loop invoker. That
 * last path shows that values changed by the subscriber come back to the caller.
 */
#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"

#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteurEssai.h"
#include "tests/Support/InvocateurBoucle.h"

namespace {

using namespace ServicesEssai;
using namespace InterlocuteursEssai;

class AbonnesInterlocuteur : public TTestServices {
 protected:
  // Closing empties the subscriber list, which releases the references it holds on the test's
  // subscribers.
  void LibererTout() override { I->Fermer(); }

  IPtr<TAbonneInterlocuteurEssai> Abonner() {
    auto abonne = CreerReference<TAbonneInterlocuteurEssai>();
    // The list takes a plain IInterface, while the returned pointer lets the test set and read the
    // same object.
    I->GetAbonnes()->Ajouter(IPtr<IInterface>(abonne->CommeInterface()));
    return abonne;
  }

  IPtr<TInterlocuteur> I = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 1});
};

TEST_F(AbonnesInterlocuteur, AnExclusiveTargetRefusesOtherTargetsWithoutAskingTheSubscribers) {
  const IPtr<TAbonneInterlocuteurEssai> abonne = Abonner();
  const TGUID exclusive = NouveauGuid();
  const TGUID autre = NouveauGuid();
  I->SetIdCibleExclusive(exclusive);
  // 0x2010 contains the 0x2000 bit and autre is not the exclusive target, so the interlocutor
  // refuses by itself and Appels stays at 0.
  EXPECT_FALSE(I->AutoriserEnvoiNotification(autre, 0x2010));
  EXPECT_EQ(abonne->Appels, 0);

  struct TCas {
    TGUID Cible;
    int32_t Autorisations;
  };
  // The exclusive target, or a notification not flagged 0x2000: the subscribers decide.
  for (const TCas& cas : {TCas{exclusive, 0x2010}, TCas{autre, 0x10}}) {
    // Reset for each case, so that the count of 1 below belongs to this call alone.
    abonne->Appels = 0;
    EXPECT_TRUE(I->AutoriserEnvoiNotification(cas.Cible, cas.Autorisations));
    EXPECT_EQ(abonne->Appels, 1);
    EXPECT_EQ(abonne->Interlocuteur, static_cast<IInterlocuteur*>(I.get()));
    EXPECT_EQ(abonne->Cible, cas.Cible);
    EXPECT_EQ(abonne->Autorisations, cas.Autorisations);
    EXPECT_TRUE(abonne->AutorisationRecue);
  }

  // Without an exclusive target, 0x2000 restricts nothing.
  I->SetIdCibleExclusive(TGUID());
  EXPECT_TRUE(I->AutoriserEnvoiNotification(autre, 0x2010));
}

TEST_F(AbonnesInterlocuteur, OneRefusingSubscriberStopsTheNotificationAndTheNextSeesTheRefusal) {
  const IPtr<TAbonneInterlocuteurEssai> premier = Abonner();
  const IPtr<TAbonneInterlocuteurEssai> second = Abonner();
  premier->Refus = u"non";
  // The authorisations are 0 and no exclusive target is set, so the answer depends on the
  // subscribers alone.
  EXPECT_FALSE(I->AutoriserEnvoiNotification(NouveauGuid(), 0));
  // A refusal does not cut the round short: the second subscriber is still called, and receives
  // the flag already lowered by the first.
  EXPECT_EQ(second->Appels, 1);
  EXPECT_FALSE(second->AutorisationRecue);
}

TEST_F(AbonnesInterlocuteur, TheVerificationRaisesTheExceptionASubscriberReturnsAsItsOwnClass) {
  // With no subscriber there is nobody to object, so the verification must return without raising.
  I->VerifierContraintesApplicatives();
  const IPtr<TAbonneInterlocuteurEssai> premier = Abonner();
  const IPtr<TAbonneInterlocuteurEssai> second = Abonner();
  I->VerifierContraintesApplicatives();
  EXPECT_EQ(premier->Appels, 1);
  EXPECT_EQ(premier->Image, TGUID()) << "no request runs: no source";

  second->Refus = u"version trop ancienne";
  EXPECT_RAISES_MESSAGE(I->VerifierContraintesApplicatives(), EErreurEssai,
                        u"version trop ancienne");
  // The accepting subscriber, first in the list, was asked again before the second one's refusal
  // was raised: 1 call became 2.
  EXPECT_EQ(premier->Appels, 2);
}

TEST_F(AbonnesInterlocuteur, ClosingLetsGoOfTheSubscribers) {
  const IPtr<TAbonneInterlocuteurEssai> abonne = Abonner();
  // Abonner has already added this subscriber; adding it again returns false.
  EXPECT_FALSE(I->GetAbonnes()->Ajouter(IPtr<IInterface>(abonne->CommeInterface())));
  I->Fermer();
  EXPECT_EQ(I->GetAbonnes()->Nombre(), 0);
}

// The wrapper written then read back by the binary formatter: the exception read, if any.
std::unique_ptr<Exception> AllerRetour(TExceptionParametre& AObjet) {
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  formateur.EcrireObjet(&AObjet, TFSTout::Classe());
  // The reader gets its own stream built from the bytes written, so it depends on nothing left in
  // the writer.
  auto lecteur = CreerPossede<TBinaryFormatter>(
      TEncodage::UTF8(),
      std::make_unique<TFluxMemoire>(static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets()));
  IBinaryFormatter& entree = *lecteur;
  TObjetPossede objet = entree.LireObjet(TFSTout::Classe());
  auto* lu = dynamic_cast<TExceptionParametre*>(objet.get());
  // An EXPECT rather than an ASSERT, which cannot be used in a function that returns a value; the
  // return line therefore tests lu again.
  EXPECT_NE(lu, nullptr);
  // The exception belongs to the object read, which is destroyed on return, so the caller receives
  // a clone.
  return lu && lu->GetException() ? lu->GetException()->Cloner() : nullptr;
}

TEST_F(AbonnesInterlocuteur, TheExceptionParameterCrossesAsItsClassOrAsARenderedFailure) {
  // A wrapper without an exception must also survive the round trip, and gives null here.
  TExceptionParametre vide(TCreationVirtuelle{false});
  EXPECT_EQ(AllerRetour(vide), nullptr);

  TExceptionParametre essai{EErreurEssai(u"refusé")};
  std::unique_ptr<Exception> lu = AllerRetour(essai);
  ASSERT_NE(lu, nullptr);
  EXPECT_NE(dynamic_cast<const EErreurEssai*>(lu.get()), nullptr);
  EXPECT_EQ(lu->Message(), u"refusé");

  // A plain Exception does not come back as its own class: it is read as
  // EExceptionRendueSerialisable, with the message "simple" kept.
  TExceptionParametre simple{Exception(u"simple")};
  lu = AllerRetour(simple);
  ASSERT_NE(lu, nullptr);
  EXPECT_NE(dynamic_cast<const EExceptionRendueSerialisable*>(lu.get()), nullptr);
  EXPECT_EQ(lu->Message(), u"simple");
}

TEST_F(AbonnesInterlocuteur, TheInOutParametersCrossTheMarshallingBothWays) {
  // Builds a new proxy at each call, because the two ends need different ones: the server's
  // receives an implementation, the caller's an invoker.
  auto proxy = [] {
    return TProxyGeneriqueServiceInvocable::CreerPour<IAbonneInterlocuteur>(
        CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
            KzDeclarationDe<IAbonneInterlocuteur>::Declaration(), 0),
        kTypeClientTous, false);
  };
  auto abonne = CreerReference<TAbonneInterlocuteurEssai>();
  TListeProxiesServicesInvocables serveur;
  IPtr<IProxyServiceInvocable> cote = proxy();
  cote->SetImplementation(IPtr<IInterface>(abonne->CommeInterface()));
  serveur.AjouterProxy(cote);
  IPtr<IProxyServiceInvocable> appelant = proxy();
  // Calls made on the caller's proxy go to the serveur list, where cote passes them on to the
  // subscriber.
  appelant->SetInvocateur(
      CreerReference<IInvocateurService, TInvocateurBoucle>(serveur, kTypeClientTous));
  const IPtr<IAbonneInterlocuteur> distant = Supports<IAbonneInterlocuteur>(appelant);

  const TGUID image = NouveauGuid();
  TPossede<TExceptionParametre> exception;
  distant->SurVerificationContraintesApplicatives(image, exception);
  EXPECT_EQ(abonne->Image, image);
  // Either form of "no refusal" is accepted: no wrapper at all, or a wrapper that holds no
  // exception.
  EXPECT_FALSE(exception && exception->GetException());

  abonne->Refus = u"refusé";
  distant->SurVerificationContraintesApplicatives(image, exception);
  ASSERT_TRUE(exception && exception->GetException());
  EXPECT_NE(dynamic_cast<const EErreurEssai*>(exception->GetException()), nullptr);
  EXPECT_EQ(exception->GetException()->Message(), u"refusé");

  bool autoriser = true;
  // The flag leaves as true and comes back as false because Refus is still set. The null
  // interlocutor is allowed, as the subscriber merely records its address.
  distant->SurEnvoiNotification(nullptr, image, 0x2010, autoriser);
  EXPECT_FALSE(autoriser);
  EXPECT_EQ(abonne->Autorisations, 0x2010);
  serveur.Vider();
}

}  // namespace
