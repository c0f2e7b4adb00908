// The routing against the reference model (the whole-table walk it replaced): random sequences of
// declarations, withdrawals, probes, linkings, deactivations and queries, applied to two networks
// that differ only by their routing, must give the same messages to the same hops, the same
// notices in the same order and the same tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <utility>

#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/DeclarationsEssai.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/RoutageEssai.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/RoutageReference.h"
#include "tests/CommunProduits/Communication/Services/ServicesEssai.h"
#include "tests/Support/OptionsRestaurees.h"

namespace RoutageDifferentiel {

using DeclarationsEssai::GuidNumero;

// The identifier ranges of the scenario: interlocutors, channels' far ends, remote peers and
// their other identifiers, isolation groups, images.
constexpr uint32_t kPrincipaux = 0x100;
constexpr uint32_t kDeclarants = 0x1000;
constexpr uint32_t kPairs = 0x2000;
constexpr uint32_t kSecondaires = 0x3000;
constexpr uint32_t kIsolations = 0x4000;
constexpr uint32_t kImages = 0x5000;

std::string Nom(const TGUID& AId) { return AId.TexteUtf8().substr(25, 12); }

// What one network gives out, in order: hop messages, notices, traces, query results. A notice
// line also keeps the address of the object whose subscribers it reached.
struct TJournal {
  std::vector<std::string> Lignes;
  std::vector<const void*> Adresses;
  // Every interlocutor of the network, images included, in creation order, with its state.
  std::vector<IPtr<IInterlocuteur>> Interlocuteurs;
  std::vector<std::function<std::string()>> Etats;
  // Whether an interlocutor is heard only from an Abonnement on: until then its notices reach
  // nobody, and the routes it learnt before are not told again.
  bool AbonnesTardifs = false;

  void Ecrire(std::string ALigne, const void* AAdresse = nullptr) {
    Lignes.push_back(std::move(ALigne));
    Adresses.push_back(AAdresse);
  }
};

class TEtapeEnregistree : public TImplemente<TObjetInterfacable, IIntermediaire> {
 public:
  KZ_CLASSE(TEtapeEnregistree, TObjetInterfacable)
  TEtapeEnregistree(TJournal& AJournal, int ANumero)
      : TImplemente(true),
        Numero(ANumero),
        FJournal(AJournal),
        FInfo(NouveauRefJsonObject(TJson{{"canal", ANumero}})) {}

  IPtr<IRefJsonObject> GetInfoProtection() override { return FInfo; }
  void TraiterMessage(const IPtr<IIntermediaire>&, const TGUID& AIdSource, const TGUID& AIdCible,
                      int32_t ANumeroEchange, int32_t AAutorisations,
                      std::span<const uint8_t> AOctets) override {
    std::ostringstream ligne;
    ligne << "canal " << Numero << " <- " << Nom(AIdSource) << " " << Nom(AIdCible) << " "
          << ANumeroEchange << " " << std::hex << AAutorisations << " ";
    for (uint8_t octet : AOctets) ligne << static_cast<int>(octet) << ".";
    FJournal.Ecrire(ligne.str());
    if (Ferme) throw std::runtime_error("canal fermé");
  }

  const int Numero;
  bool Ferme = false;

 private:
  TJournal& FJournal;
  IPtr<IRefJsonObject> FInfo;
};

class TAbonneEnregistre : public TImplemente<TObjetInterfacable, IAbonneInterlocuteur> {
 public:
  KZ_CLASSE(TAbonneEnregistre, TObjetInterfacable)
  TAbonneEnregistre(TJournal& AJournal, const IInterlocuteur* AAbonneA, const TGUID& AId)
      : TImplemente(true), FJournal(AJournal), FAbonneA(AAbonneA), FId(Nom(AId)) {}

  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    FJournal.Ecrire("connexion " + Nom(AInterlocuteur->GetIdentifiant()) + " chez " + FId,
                    FAbonneA);
  }
  void SurDeconnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    FJournal.Ecrire("deconnexion " + Nom(AInterlocuteur->GetIdentifiant()) + " chez " + FId,
                    FAbonneA);
  }
  void SurAjoutIdentifiantImage(const TGUID& AIdentifiant) override {
    FJournal.Ecrire("ajout image " + Nom(AIdentifiant) + " chez " + FId);
  }
  void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) override {
    FJournal.Ecrire("suppression image " + Nom(AIdentifiant) + " chez " + FId);
  }
  void SurVerificationContraintesApplicatives(const TGUID&,
                                              TPossede<TExceptionParametre>&) override {}
  void SurTrace(const String&) override {}
  void SurErreur(const IPtr<IInterlocuteur>&, const String&,
                 TypeGenresErreurInterlocuteur) override {}
  void SurEnvoiNotification(const IPtr<IInterlocuteur>&, const TGUID&, int32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}

 private:
  TJournal& FJournal;
  const IInterlocuteur* FAbonneA;
  std::string FId;
};

std::string NomEtape(const IPtr<IIntermediaire>& AEtape) {
  if (!AEtape) return "-";
  if (const auto* canal = dynamic_cast<const TEtapeEnregistree*>(AEtape.get()))
    return "canal " + std::to_string(canal->Numero);
  return Nom(Supports<IInterlocuteur>(AEtape)->GetIdentifiant());
}

std::string TexteItineraire(const TItineraire& AItineraire) {
  std::string texte;
  for (const TypeInfoEtapeItineraire& etape : AItineraire.Etapes())
    texte += etape.EstInterlocuteur
                 ? Nom(etape.IDInterlocuteur) + ">"
                 : (etape.InfoProtection_ ? etape.InfoProtection_->GetObjetJson().dump()
                                          : std::string("?")) +
                       ">";
  return texte;
}

// An interlocutor of the network: a routing's owner whose images are made like itself, each
// with its recording subscriber.
template <class TRoutage>
class THote : public RoutageEssai::TProprietaireRoutageDe<TRoutage> {
  using TBase = RoutageEssai::TProprietaireRoutageDe<TRoutage>;

 public:
  KZ_CLASSE(THote, TObjetInterfacable)
  THote(TJournal& AJournal, const TypeIdentiteRoutage& AIdentite, int32_t ARoles, bool AEstImage,
        const TGUID& AIdDeclarant, IPtr<IRefJsonObject> AInfo)
      : TBase(AIdentite),
        FJournal(AJournal),
        FRoles(ARoles),
        FEstImage(AEstImage),
        FIdDeclarant(AIdDeclarant),
        FInfo(std::move(AInfo)) {}

  // Joins the network: its place in the journal, its subscriber now or on Abonner.
  void Inscrire() {
    FJournal.Interlocuteurs.push_back(ReferenceVers<IInterlocuteur>(this));
    FJournal.Etats.push_back([this] { return Etat(); });
    if (!FJournal.AbonnesTardifs) Abonner();
  }
  void Abonner() {
    if (FAbonne) return;
    FAbonne = true;
    auto abonne = CreerReference<TAbonneEnregistre>(FJournal, this, this->GetIdentifiant());
    this->GetAbonnes()->Ajouter(IPtr<IInterface>(abonne->CommeInterface()));
  }

  IPtr<IInterlocuteur> CreerImage(int32_t ARoles, const IPtr<IRefJsonObject>& AInfoProtection,
                                  const TGUID& AIdIsolation, const TGUID& AIdOrig,
                                  const TGUID& AIdDeclarant) override {
    const TGUID id = GuidNumero(kImages + static_cast<uint32_t>(FJournal.Interlocuteurs.size()));
    auto image =
        CreerReference<THote>(FJournal, TypeIdentiteRoutage{id, AIdOrig, false, AIdIsolation},
                              ARoles, true, AIdDeclarant, AInfoProtection);
    image->Inscrire();
    this->Images.push_back(IPtr<IInterlocuteur>(image.get()));
    return IPtr<IInterlocuteur>(image.get());
  }
  void SurOrigineRetiree() override { this->Routage.Desactiver(); }
  void Tracer(const String& AMessage) override { FJournal.Ecrire("trace " + EnUtf8(AMessage)); }
  int32_t GetRoles() override { return FRoles; }
  IPtr<IRefJsonObject> GetInfoProtection() override { return FInfo; }
  TGUID GetIdInterlocuteurDeclarant() override { return FIdDeclarant; }
  bool EstImage() override { return FEstImage; }

  std::string Etat() {
    std::string etat = Nom(this->GetIdentifiant()) + (this->EstActif() ? " actif\n" : " inactif\n");
    for (const auto& [id, route] : std::as_const(this->Routage).Table().Routes())
      etat += "  " + Nom(id) + " -> " + Nom(route.Cible->GetIdentifiant()) + " iso " +
              Nom(route.IdIsolation) + " par " + NomEtape(route.Intermediaire) +
              (route.InfoItineraireProvisoire ? " provisoire " : " ") +
              TexteItineraire(route.InfoItineraire) + "\n";
    std::vector<std::string> accessibles;
    for (const IPtr<IInterlocuteur>& x : this->Routage.Accessibles())
      accessibles.push_back(Nom(x->GetIdentifiant()));
    std::sort(accessibles.begin(), accessibles.end());
    etat += "  accessibles";
    for (const std::string& x : accessibles) etat += " " + x;
    etat += "\n  images";
    for (const TGUID& id : this->Routage.IdentifiantsImages()) etat += " " + Nom(id);
    VerifierNombreImages();
    return etat + "\n";
  }
  // The count of reachable images by roles that the routing keeps up to date, against the owner's
  // count of the listing; the reference model keeps none.
  void VerifierNombreImages() {
    if constexpr (requires { std::as_const(this->Routage).Table().NombreImagesAccessibles(0); }) {
      for (const int32_t masque : {0x1, 0x6, 0x30}) {
        EXPECT_EQ(std::as_const(this->Routage).Table().NombreImagesAccessibles(masque),
                  this->GetNombreImagesAccessibles(masque))
            << Nom(this->GetIdentifiant()) << " masque " << masque;
      }
    }
  }

 private:
  TJournal& FJournal;
  int32_t FRoles;
  bool FEstImage;
  TGUID FIdDeclarant;
  IPtr<IRefJsonObject> FInfo;
  bool FAbonne = false;
};

struct TypeScenario {
  uint32_t Graine;
  int Principaux;
  int Canaux;
  bool Isolation;
  int Operations;
  // Remote peers the declarations name, and the most entries in one declaration: many peers
  // and long declarations make many images, each linked to its interlocutor.
  int Pairs;
  int EntreesMax;
  // Subscribers come late, and any interlocutor, image or not, is read.
  bool Tardifs = false;
};

enum class TypeGenre {
  Declaration,
  Retrait,
  Sonde,
  Liaison,
  Deliaison,
  FinImage,
  Relance,
  Canal,
  Lecture,
  Abonnement,
  Consultation,
  // The channel closes: its end withdraws what it carried.
  Fermeture
};

struct TypeOperation {
  TypeGenre Genre;
  int Canal = 0;
  int A = 0;
  int B = 0;
  bool Drapeau = false;
  TypeInfoInterlocuteursConnectesPortableEtDeclarant Message;
  TGUID Source;
  TGUID Cible;
};

template <class TRoutage>
class TReseau {
 public:
  explicit TReseau(const TypeScenario& AScenario) {
    Journal.AbonnesTardifs = AScenario.Tardifs;
    for (int m = 0; m < AScenario.Principaux; ++m) {
      const TGUID id = GuidNumero(kPrincipaux + static_cast<uint32_t>(m));
      const TGUID isolation = m % 2 ? GuidNumero(kIsolations + 1) : GuidNumero(kIsolations + 9);
      auto p = CreerReference<THote<TRoutage>>(
          Journal, TypeIdentiteRoutage{id, id, AScenario.Isolation, isolation}, 1 << m, false,
          TGUID(), nullptr);
      p->Inscrire();
      Principaux.push_back(p);
    }
    for (int c = 0; c < AScenario.Canaux; ++c)
      FCanaux.push_back(CreerReference<TEtapeEnregistree>(Journal, c));
  }
  ~TReseau() {
    for (const auto& p : Principaux) p->Fermer();
    for (const IPtr<IInterlocuteur>& x : Journal.Interlocuteurs) x->Fermer();
    Journal.Etats.clear();
    Journal.Interlocuteurs.clear();
  }

  void Appliquer(const TypeOperation& AOperation) {
    const auto canal = [&] { return IPtr<IIntermediaire>(FCanaux[AOperation.Canal].get()); };
    const auto& a = Principaux[AOperation.A % Principaux.size()];
    const auto& b = Principaux[AOperation.B % Principaux.size()];
    const auto quelconque = [&] {
      return Journal.Interlocuteurs[AOperation.B % Journal.Interlocuteurs.size()];
    };
    try {
      switch (AOperation.Genre) {
        case TypeGenre::Declaration:
          a->Routage.TraiterDeclarations(canal(), AOperation.Message);
          break;
        case TypeGenre::Retrait:
          a->Routage.TraiterRetraits(canal(), AOperation.Message);
          break;
        case TypeGenre::Sonde:
          a->Routage.TraiterSondeCanal(canal(), AOperation.Source, AOperation.Cible,
                                       kAutorisationsSondeCanal);
          break;
        case TypeGenre::Liaison:
          if (a != b)
            ConnecterInterlocuteurs(IPtr<IInterlocuteur>(a.get()), IPtr<IInterlocuteur>(b.get()));
          break;
        case TypeGenre::Deliaison:
          if (a != b)
            DeconnecterInterlocuteurs(IPtr<IInterlocuteur>(a.get()), IPtr<IInterlocuteur>(b.get()));
          break;
        case TypeGenre::FinImage:
          Journal.Interlocuteurs[AOperation.A % Journal.Interlocuteurs.size()]->SetActif(false);
          break;
        case TypeGenre::Relance:
          a->Routage.Desactiver();
          a->Routage.Activer();
          break;
        case TypeGenre::Canal:
          FCanaux[AOperation.Canal]->Ferme = AOperation.Drapeau;
          break;
        case TypeGenre::Lecture: {
          const IPtr<IIntermediaire> etape =
              AOperation.Drapeau ? canal()
                                 : IPtr<IIntermediaire>(static_cast<IInterlocuteur*>(b.get()));
          const auto ecrire = [&](std::string ALigne,
                                  const TypeInfosInterlocuteursConnectes& AInfos) {
            for (const TypeInfoInterlocuteurConnecte& info : AInfos)
              ALigne += " " + Nom(info.Identifiant) + ":" + Nom(info.Cible->GetIdentifiant()) +
                        ":" + Nom(info.IdIsolation) + ":" + TexteItineraire(info.InfoItineraire);
            Journal.Ecrire(ALigne);
          };
          ecrire("lecture", a->GetInterlocuteursConnectes(etape, AOperation.B % 2 == 0));
          // What a closing channel withdraws.
          ecrire("par", a->GetInterlocuteursConnectesPar(etape));
          break;
        }
        case TypeGenre::Abonnement:
          dynamic_cast<THote<TRoutage>&>(*quelconque()).Abonner();
          break;
        case TypeGenre::Fermeture:
          a->RetirerInterlocuteursConnectes(a->GetInterlocuteursConnectesPar(canal()), canal());
          break;
        case TypeGenre::Consultation: {
          const IPtr<IInterlocuteur> x = quelconque();
          std::string ligne = "consultation " + Nom(x->GetIdentifiant());
          for (const TypeInfoInterlocuteurConnecte& info : x->GetInterlocuteursConnectes(
                   AOperation.Drapeau ? nullptr : IPtr<IIntermediaire>(a.get()), true))
            ligne += " " + Nom(info.Identifiant) + ":" + Nom(info.Cible->GetIdentifiant()) + ":" +
                     TexteItineraire(info.InfoItineraire);
          ligne +=
              " itineraire " + TexteItineraire(TItineraire(x->GetItineraire(AOperation.Cible)));
          Journal.Ecrire(ligne);
          break;
        }
      }
    } catch (const std::exception& e) {
      Journal.Ecrire(std::string("exception ") + e.what());
    }
  }

  std::string Etat() const {
    std::string etat;
    for (const auto& e : Journal.Etats) etat += e();
    return etat;
  }

  TJournal Journal;
  std::vector<IPtr<THote<TRoutage>>> Principaux;

 private:
  std::vector<IPtr<TEtapeEnregistree>> FCanaux;
};

// The journal from its line ADepuis, with each group of notices of one interlocutor (they come in
// address order, which differs between two networks) sorted by name; a group out of address order
// is marked.
std::vector<std::string> Canonique(const TJournal& AJournal, size_t ADepuis) {
  std::vector<std::string> lignes;
  const auto groupe = [&](size_t i) {
    const std::string& l = AJournal.Lignes[i];
    if (!AJournal.Adresses[i]) return std::string();
    return l.substr(0, l.find(" chez "));
  };
  for (size_t i = ADepuis; i < AJournal.Lignes.size();) {
    const std::string cle = groupe(i);
    size_t fin = i + 1;
    if (!cle.empty())
      while (fin < AJournal.Lignes.size() && groupe(fin) == cle) ++fin;
    std::vector<std::string> morceau(AJournal.Lignes.begin() + static_cast<ptrdiff_t>(i),
                                     AJournal.Lignes.begin() + static_cast<ptrdiff_t>(fin));
    for (size_t j = i + 1; j < fin; ++j)
      if (!std::less<const void*>()(AJournal.Adresses[j - 1], AJournal.Adresses[j]))
        morceau.push_back("hors de l'ordre des adresses: " + AJournal.Lignes[j]);
    std::sort(morceau.begin(), morceau.end());
    lignes.insert(lignes.end(), morceau.begin(), morceau.end());
    i = fin;
  }
  return lignes;
}

class TGenerateur {
 public:
  explicit TGenerateur(const TypeScenario& AScenario)
      : FScenario(AScenario), FAlea(AScenario.Graine) {}

  TypeOperation Suivante() {
    TypeOperation op;
    const int tirage = Entre(0, 99);
    op.Canal = Entre(0, FScenario.Canaux - 1);
    op.A = Entre(0, 1000);
    op.B = Entre(0, 1000);
    op.Drapeau = Entre(0, 1) == 0;
    if (tirage < 40) {
      op.Genre = TypeGenre::Declaration;
      op.Message = Declaration(op.Canal, op.A);
    } else if (tirage < 60) {
      op.Genre = TypeGenre::Retrait;
      op.Message.IdInterlocuteurDeclarant =
          GuidNumero(kDeclarants + static_cast<uint32_t>(op.Canal));
      for (int n = Entre(1, 3); n > 0; --n) {
        TypeInfoInterlocuteurConnectePortable entree;
        entree.Identifiant = Identifiant();
        op.Message.InfoConnectes.push_back(entree);
      }
    } else if (tirage < 66) {
      op.Genre = TypeGenre::Sonde;
      op.Source = Identifiant();
      op.Cible = Identifiant();
    } else if (tirage < 74) {
      op.Genre = TypeGenre::Liaison;
    } else if (tirage < 78) {
      op.Genre = TypeGenre::Deliaison;
    } else if (tirage < 83) {
      op.Genre = TypeGenre::FinImage;
    } else if (tirage < 85) {
      op.Genre = TypeGenre::Relance;
    } else if (tirage < 90) {
      op.Genre = TypeGenre::Canal;
      op.Drapeau = Entre(0, 3) == 0;
    } else {
      op.Genre = TypeGenre::Lecture;
    }
    if (FScenario.Tardifs && Entre(0, 9) < 3) {
      op.Genre = Entre(0, 1) ? TypeGenre::Abonnement : TypeGenre::Consultation;
      op.Cible = Identifiant();
    }
    return op;
  }

 private:
  int Entre(int AMin, int AMax) { return std::uniform_int_distribution<int>(AMin, AMax)(FAlea); }
  uint32_t Numero(int AMax) { return static_cast<uint32_t>(Entre(0, AMax)); }

  // Any identifier the scenario may name.
  TGUID Identifiant() {
    switch (Entre(0, 5)) {
      case 0:
        return GuidNumero(kPrincipaux + Numero(FScenario.Principaux - 1));
      case 1:
        return GuidNumero(kImages + Numero(FScenario.Principaux + FScenario.Pairs + 10));
      case 2:
        return GuidNumero(kSecondaires + Numero(60));
      default:
        return GuidNumero(kPairs + Numero(FScenario.Pairs));
    }
  }
  TGUID Isolation(int APrincipal) {
    switch (Entre(0, 5)) {
      case 0:
        return TGUID();
      case 1:
        return GuidNumero(kIsolations + (APrincipal % 2 ? 1u : 9u));
      default:
        return GuidNumero(kIsolations + 1 + Numero(3));
    }
  }

  TypeInfoInterlocuteursConnectesPortableEtDeclarant Declaration(int ACanal, int APrincipal) {
    const int principal = APrincipal % FScenario.Principaux;
    TypeInfoInterlocuteursConnectesPortableEtDeclarant message;
    // Now and then its own declaration come back.
    message.IdInterlocuteurDeclarant =
        Entre(0, 19) == 0 ? GuidNumero(kPrincipaux + static_cast<uint32_t>(principal))
                          : GuidNumero(kDeclarants + static_cast<uint32_t>(ACanal));
    for (int n = Entre(1, FScenario.EntreesMax); n > 0; --n) {
      TypeInfoInterlocuteurConnectePortable p;
      const uint32_t pair = Numero(FScenario.Pairs);
      p.IdInterlocuteurOrig = Entre(0, 14) == 0
                                  ? GuidNumero(kPrincipaux + Numero(FScenario.Principaux - 1))
                                  : GuidNumero(kPairs + pair);
      p.Identifiant = Entre(0, 2) == 0 ? GuidNumero(kSecondaires + pair * 3 + Numero(2))
                                       : p.IdInterlocuteurOrig;
      p.IdCible = Entre(0, 3) == 0 ? Identifiant() : p.Identifiant;
      p.IdInterlocuteurDeclarant =
          Entre(0, 9) == 0 ? GuidNumero(kPrincipaux + Numero(2)) : message.IdInterlocuteurDeclarant;
      p.Roles = 1 << Entre(0, 6);
      p.InfoProtection = Entre(0, 1) ? NouveauRefJsonObject(TJson{{"pair", pair}}) : nullptr;
      p.IdIsolation = Isolation(principal);
      for (int e = Entre(0, 2) == 0 ? 0 : Entre(1, 2); e > 0; --e) {
        TypeInfoEtapeItineraire etape;
        if (Entre(0, 1)) {
          etape.EstInterlocuteur = true;
          etape.IDInterlocuteur = Identifiant();
        } else {
          etape.InfoProtection_ = NouveauRefJsonObject(TJson{{"distant", e}});
        }
        p.InfoItineraire.push_back(etape);
      }
      message.InfoConnectes.push_back(std::move(p));
    }
    return message;
  }

  const TypeScenario FScenario;
  std::mt19937 FAlea;
};

class RoutageContreReference : public ServicesEssai::TTestServices {};

void Comparer(const TypeScenario& AScenario) {
  TReseau<TRoutageInterlocuteur> nouveau(AScenario);
  TReseau<RoutageReference::TRoutageReference> reference(AScenario);
  TGenerateur generateur(AScenario);
  size_t lues = 0;
  for (int i = 0; i < AScenario.Operations; ++i) {
    const TypeOperation op = generateur.Suivante();
    nouveau.Appliquer(op);
    reference.Appliquer(op);
    ASSERT_EQ(Canonique(nouveau.Journal, lues), Canonique(reference.Journal, lues))
        << "operation " << i << " genre " << static_cast<int>(op.Genre);
    lues = reference.Journal.Lignes.size();
    ASSERT_EQ(nouveau.Journal.Lignes.size(), lues);
    if (i % 25 == 24 || i + 1 == AScenario.Operations) {
      ASSERT_EQ(nouveau.Etat(), reference.Etat()) << "after operation " << i;
    }
  }
}

TEST_F(RoutageContreReference, RandomSequencesGiveTheReferenceModelsMessagesNoticesAndTables) {
  // Seed, interlocutors, channels, isolation, operations, peers, entries per declaration.
  const TypeScenario scenarios[] = {
      {1, 1, 1, false, 150, 20, 4},  {2, 1, 5, true, 200, 20, 4},  {3, 2, 3, false, 200, 20, 4},
      {4, 2, 8, true, 250, 20, 4},   {5, 3, 12, true, 250, 20, 4}, {6, 3, 50, true, 250, 20, 4},
      {7, 3, 50, false, 150, 20, 4}, {8, 2, 20, true, 250, 20, 4}, {9, 1, 30, true, 250, 20, 4},
      {10, 3, 2, true, 250, 20, 4},
  };
  for (const TypeScenario& scenario : scenarios) {
    SCOPED_TRACE("graine " + std::to_string(scenario.Graine));
    Comparer(scenario);
    if (HasFatalFailure()) return;
  }
}

// Many images at once: each linked to its interlocutor and to the images made before it, so
// every route change reaches them all, and their own subscribers hear of each other.
TEST_F(RoutageContreReference, ManyImagesGiveTheReferenceModelsMessagesNoticesAndTables) {
  const TypeScenario scenarios[] = {
      {11, 1, 2, false, 40, 100, 30},
      {12, 2, 4, true, 50, 100, 30},
      {13, 3, 6, true, 40, 150, 40},
  };
  for (const TypeScenario& scenario : scenarios) {
    SCOPED_TRACE("graine " + std::to_string(scenario.Graine));
    Comparer(scenario);
    if (HasFatalFailure()) return;
  }
}

// Interlocutors heard only once subscribed, and reads of images: a routing that leaves an unheard
// image's routes to be learnt later must give the same tables, readings and notices once it is
// heard or read.
TEST_F(RoutageContreReference, LateSubscribersAndReadImagesGiveTheReferenceModels) {
  // Two interlocutors at most, as a relay links: three linked in a ring pass a provisional route
  // round it for ever, in both models.
  const TypeScenario scenarios[] = {
      {21, 1, 2, false, 200, 20, 4, true},  {22, 2, 5, true, 250, 20, 4, true},
      {23, 2, 8, false, 250, 20, 4, true},  {24, 2, 12, true, 250, 20, 4, true},
      {25, 1, 2, false, 50, 100, 30, true}, {26, 2, 4, true, 60, 100, 30, true},
  };
  for (const TypeScenario& scenario : scenarios) {
    SCOPED_TRACE("graine " + std::to_string(scenario.Graine));
    Comparer(scenario);
    if (HasFatalFailure()) return;
  }
}

TypeOperation Operation(TypeGenre AGenre, int AB = 0) {
  TypeOperation op;
  op.Genre = AGenre;
  op.B = AB;
  return op;
}

// N remote peers declared by one channel in one message.
TypeOperation DeclarationDePairs(int APremier, int ANombre) {
  TypeOperation op = Operation(TypeGenre::Declaration);
  op.Message.IdInterlocuteurDeclarant = GuidNumero(kDeclarants);
  for (int i = APremier; i < APremier + ANombre; ++i) {
    TypeInfoInterlocuteurConnectePortable p;
    p.IdInterlocuteurOrig = p.Identifiant = p.IdCible =
        GuidNumero(kPairs + static_cast<uint32_t>(i));
    p.IdInterlocuteurDeclarant = op.Message.IdInterlocuteurDeclarant;
    p.Roles = 1;
    p.InfoItineraire = {TypeInfoEtapeItineraire{nullptr, true, p.Identifiant, nullptr}};
    op.Message.InfoConnectes.push_back(std::move(p));
  }
  return op;
}

// A channel declares N peers in one message to an interlocutor linked with a second one, as the
// relay's two sides are, then closes: the same messages, notices and tables as the reference
// model, whose images each hold a copy of their maker's table (a size the reference cannot reach
// for thousands of peers).
TEST_F(RoutageContreReference, AChannelThatDeclaresPeersThenClosesGivesTheReferenceModels) {
  for (const bool isolation : {false, true}) {
    for (const int n : {1, 2, 100}) {
      SCOPED_TRACE((isolation ? "isolation, " : "") + std::to_string(n) + " pairs");
      const TypeScenario scenario{0, 2, 1, isolation, 0, n, n};
      TReseau<TRoutageInterlocuteur> nouveau(scenario);
      TReseau<RoutageReference::TRoutageReference> reference(scenario);
      const TypeOperation liaison = Operation(TypeGenre::Liaison, 1);
      TypeOperation lecture = Operation(TypeGenre::Lecture);
      lecture.Drapeau = true;
      size_t lues = 0;
      for (const TypeOperation& op :
           {liaison, DeclarationDePairs(0, n), lecture, Operation(TypeGenre::Fermeture), lecture}) {
        nouveau.Appliquer(op);
        reference.Appliquer(op);
        ASSERT_EQ(Canonique(nouveau.Journal, lues), Canonique(reference.Journal, lues))
            << "genre " << static_cast<int>(op.Genre);
        lues = reference.Journal.Lignes.size();
      }
      EXPECT_EQ(nouveau.Etat(), reference.Etat());
    }
  }
}

// N route keys declared by one channel in one message, spread over APairs remote peers: each
// peer's own identifier first, then further identifiers of theirs.
TypeOperation DeclarationDIdentifiants(int ANombre, int APairs) {
  TypeOperation op = DeclarationDePairs(0, APairs);
  for (int i = APairs; i < ANombre; ++i) {
    TypeInfoInterlocuteurConnectePortable p = op.Message.InfoConnectes[size_t(i % APairs)];
    p.Identifiant = p.IdCible = GuidNumero(kSecondaires + static_cast<uint32_t>(i));
    op.Message.InfoConnectes.push_back(std::move(p));
  }
  return op;
}

// At the relay's size: a channel declares the default cap's 4,096 route keys in one message
// (8 peers, so that the reference's images, each a copy of its maker's table, stay within
// reach) then closes, as the reference model does. One key more is refused whole with the
// format error's trace, the reference taking nothing, and the channel keeps its earlier route.
TEST_F(RoutageContreReference, AChannelAtTheCapGivesTheReferenceModelsAndOneMoreIsRefused) {
  constexpr int kPairsDeclares = 8;
  const TOptionsRestaurees options;
  OptionsLibrairies().Interlocuteur.InterlocuteursParCanalMax = 4096;
  for (const bool isolation : {false, true})
    for (const int n : {4096, 4097}) {
      SCOPED_TRACE((isolation ? "isolation, " : "") + std::to_string(n) + " entrées");
      const bool refuse = n > 4096;
      const TypeScenario scenario{0, 2, 1, isolation, 0, n, n};
      TReseau<TRoutageInterlocuteur> nouveau(scenario);
      TReseau<RoutageReference::TRoutageReference> reference(scenario);
      for (const auto& principal : nouveau.Principaux)
        principal->Routage.LimiterInterlocuteursParCanal(true);
      const TypeOperation anterieure = DeclarationDePairs(kPairsDeclares, 1);
      TypeOperation lecture = Operation(TypeGenre::Lecture);
      lecture.Drapeau = true;
      size_t lues = 0;
      const auto deux = [&](const TypeOperation& AOperation) {
        nouveau.Appliquer(AOperation);
        reference.Appliquer(AOperation);
        ASSERT_EQ(Canonique(nouveau.Journal, lues), Canonique(reference.Journal, lues))
            << "genre " << static_cast<int>(AOperation.Genre);
        lues = reference.Journal.Lignes.size();
      };
      const auto routes = [&] {
        return std::as_const(nouveau.Principaux[0]->Routage).Table().Nombre();
      };
      deux(Operation(TypeGenre::Liaison, 1));
      const size_t liees = routes();
      if (refuse) deux(anterieure);
      const TypeOperation declaration = DeclarationDIdentifiants(n, kPairsDeclares);
      if (refuse) {
        const size_t avant = routes();
        nouveau.Appliquer(declaration);
        ASSERT_EQ(nouveau.Journal.Lignes.size(), lues + 1);
        const std::string& trace = nouveau.Journal.Lignes.back();
        EXPECT_NE(trace.find("ignorées (4097 entrée(s))"), std::string::npos) << trace;
        EXPECT_NE(trace.find("format incorrect"), std::string::npos) << trace;
        EXPECT_EQ(routes(), avant);
        // The trace apart, the journals go on side by side.
        nouveau.Journal.Lignes.pop_back();
        nouveau.Journal.Adresses.pop_back();
      } else {
        deux(declaration);
      }
      ASSERT_EQ(nouveau.Etat(), reference.Etat());
      for (const TypeOperation& op : {lecture, Operation(TypeGenre::Fermeture), lecture}) {
        deux(op);
        if (HasFatalFailure()) return;
      }
      EXPECT_EQ(nouveau.Etat(), reference.Etat());
      EXPECT_EQ(routes(), liees);
    }
}

// Past the cap on the peers one channel declares, the message is refused whole with its trace and
// the channel keeps its earlier routes; up to it, the peers are taken, and the channel's close
// withdraws them all and stops their images, with or without isolation: at the default cap too.
TEST_F(RoutageContreReference, AChannelDeclaresUpToItsCapAndClosesInOnePass) {
  const TOptionsRestaurees options;
  for (const auto& [isolation, kMax] :
       {std::pair{false, 100}, std::pair{true, 100}, std::pair{false, 4096}, std::pair{true, 4096}})
    for (const int n : {kMax, kMax + 1}) {
      OptionsLibrairies().Interlocuteur.InterlocuteursParCanalMax = static_cast<uint32_t>(kMax);
      SCOPED_TRACE((isolation ? "isolation, " : "") + std::to_string(n) + " pairs");
      // Nobody subscribes, and the table is read as it is, without giving the images their copies.
      const TypeScenario scenario{0, 2, 1, isolation, 0, n, n, true};
      TReseau<TRoutageInterlocuteur> reseau(scenario);
      for (const auto& principal : reseau.Principaux)
        principal->Routage.LimiterInterlocuteursParCanal(true);
      const TypeOperation liaison = Operation(TypeGenre::Liaison, 1);
      reseau.Appliquer(liaison);
      const auto& principal = reseau.Principaux[0];
      // Earlier routes of the channel: one peer when the message would go past the cap.
      const int avant = n > kMax ? 1 : 0;
      if (avant) reseau.Appliquer(DeclarationDePairs(n, avant));
      const size_t routesAvant = std::as_const(principal->Routage).Table().Nombre();
      const size_t lignesAvant = reseau.Journal.Lignes.size();
      reseau.Appliquer(DeclarationDePairs(0, n));
      if (n > kMax) {
        EXPECT_EQ(std::as_const(principal->Routage).Table().Nombre(), routesAvant);
        ASSERT_EQ(reseau.Journal.Lignes.size(), lignesAvant + 1);
        EXPECT_NE(
            reseau.Journal.Lignes.back().find("ignorées (" + std::to_string(n) + " entrée(s))"),
            std::string::npos)
            << reseau.Journal.Lignes.back();
        EXPECT_NE(reseau.Journal.Lignes.back().find("format incorrect"), std::string::npos);
      } else {
        EXPECT_EQ(std::as_const(principal->Routage).Table().Nombre(),
                  routesAvant + static_cast<size_t>(n) * 2);
      }
      reseau.Appliquer(Operation(TypeGenre::Fermeture));
      EXPECT_EQ(std::as_const(principal->Routage).Table().Nombre(),
                routesAvant - static_cast<size_t>(avant) * 2);
      size_t actives = 0;
      for (const IPtr<IInterlocuteur>& x : reseau.Journal.Interlocuteurs) actives += x->EstActif();
      EXPECT_EQ(actives, 2u);
    }
}

// The option's default, 4,096 peers a channel: one more in one message is refused whole, before
// any image is made, with or without isolation.
TEST_F(RoutageContreReference, TheDefaultCapRefusesOneMessageOf4097Peers) {
  for (const bool isolation : {false, true}) {
    SCOPED_TRACE(isolation ? "isolation" : "sans isolation");
    const TypeScenario scenario{0, 2, 1, isolation, 0, 4097, 4097, true};
    TReseau<TRoutageInterlocuteur> reseau(scenario);
    for (const auto& principal : reseau.Principaux)
      principal->Routage.LimiterInterlocuteursParCanal(true);
    reseau.Appliquer(Operation(TypeGenre::Liaison, 1));
    const auto& principal = reseau.Principaux[0];
    const size_t routesAvant = principal->Routage.Table().Nombre();
    const size_t interlocuteursAvant = reseau.Journal.Interlocuteurs.size();
    const size_t lignesAvant = reseau.Journal.Lignes.size();
    reseau.Appliquer(DeclarationDePairs(0, 4097));
    EXPECT_EQ(principal->Routage.Table().Nombre(), routesAvant);
    EXPECT_EQ(reseau.Journal.Interlocuteurs.size(), interlocuteursAvant);
    ASSERT_EQ(reseau.Journal.Lignes.size(), lignesAvant + 1);
    EXPECT_NE(reseau.Journal.Lignes.back().find("ignorées (4097 entrée(s))"), std::string::npos)
        << reseau.Journal.Lignes.back();
    EXPECT_NE(reseau.Journal.Lignes.back().find("plus de 4096 interlocuteurs par canal"),
              std::string::npos);
  }
}

}  // namespace RoutageDifferentiel
