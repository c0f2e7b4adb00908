#include "CommunProduits/Securite/Systeme/MessagesInterProcessus.h"

#include <pwd.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <vector>

#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/EnregistrementsLocaux.h"
#include "CommunProduits/Plateforme/ParametresPlateforme.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"

namespace {

constexpr uint32_t kPremierNumero = 0xC000;
constexpr size_t kChiffresDossier = 32;

struct TTableMessages {
  std::mutex Verrou;
  std::map<String, uint32_t, std::less<>> Numeros;
  std::vector<String> Textes;  // by number - kPremierNumero
};

TTableMessages& Table() {
  static TTableMessages table;
  return table;
}

// The text of a registered number, empty for any other.
String TexteMessage(uint32_t AMessage) {
  TTableMessages& table = Table();
  std::lock_guard verrou(table.Verrou);
  if (AMessage < kPremierNumero || AMessage - kPremierNumero >= table.Textes.size()) return {};
  return table.Textes[AMessage - kPremierNumero];
}

bool EstUtilisateurMachine() {
  const uid_t uid = geteuid();
  if (uid == 0) return true;
  std::vector<char> tampon(16384);
  passwd entree{};
  passwd* trouvee = nullptr;
  return getpwnam_r(EnUtf8(UtilisateurService()).c_str(), &entree, tampon.data(), tampon.size(),
                    &trouvee) == 0 &&
         trouvee && trouvee->pw_uid == uid;
}

TypeEnregistrementLocal Enregistrement(uint32_t AMessage, uint32_t ASession) {
  TypeEnregistrementLocal enregistrement;
  for (size_t i = 0; i < 4; ++i) {
    enregistrement[i] = static_cast<uint8_t>(AMessage >> (8 * i));
    enregistrement[4 + i] = static_cast<uint8_t>(ASession >> (8 * i));
  }
  return enregistrement;
}

class TEcouteMessages final : public TAutorisationMessagesInterProcessus {
 public:
  explicit TEcouteMessages(std::unique_ptr<TEcouteEnregistrementsLocaux> AEcoute)
      : FEcoute(std::move(AEcoute)) {}

 private:
  std::unique_ptr<TEcouteEnregistrementsLocaux> FEcoute;
};

}  // namespace

String NomOperationInterProcessus(TypeOperationInterProcessus AOperation) {
  switch (AOperation) {
    case OIP_ArretDemande:
      return u"OIP_ArretDemande";
  }
  return {};
}

uint32_t EnregistrerMessageOperationInterProcessus(StringView ANom,
                                                   TypeOperationInterProcessus AOperation) {
  const String texte = MinusculesInvariantes(ANom) + u"#" + NomOperationInterProcessus(AOperation);
  TTableMessages& table = Table();
  std::lock_guard verrou(table.Verrou);
  const auto [position, ajoute] =
      table.Numeros.try_emplace(texte, kPremierNumero + static_cast<uint32_t>(table.Textes.size()));
  if (ajoute) table.Textes.push_back(texte);
  return position->second;
}

String DossierMessageInterProcessus(StringView ATexte) {
  const String execution =
      EstUtilisateurMachine() ? DossierExecutionMachine() : DossierExecutionUtilisateur();
  return execution + u"/Morvane/Messages/" +
         OctetsEnHexa(Sha256Chaine(ATexte), true).substr(0, kChiffresDossier);
}

void DiffuserMessageOperationInterProcessus(uint32_t AMessage, bool ALimiterASession) {
  const String texte = TexteMessage(AMessage);
  if (texte.empty()) return;
  const uint32_t session = ALimiterASession ? SessionWindowsCourante() : 0;
  DiffuserEnregistrementLocal(DossierMessageInterProcessus(texte), NomSocketProcessus(),
                              Enregistrement(AMessage, session));
}

std::unique_ptr<TAutorisationMessagesInterProcessus> AutoriserMessagesOperationInterProcessus(
    IRecepteurMessagesInterProcessus& ARecepteur, std::span<const uint32_t> AMessages) {
  std::vector<String> dossiers;
  std::vector<uint32_t> numeros;
  for (const uint32_t message : AMessages) {
    const String texte = message == 0 ? String() : TexteMessage(message);
    if (texte.empty()) continue;
    dossiers.push_back(DossierMessageInterProcessus(texte));
    numeros.push_back(message);
  }
  uint32_t erreur = 0;
  String appel;
  // The number in a record is the sender's: the folder tells which text, and so our number.
  std::unique_ptr<TEcouteEnregistrementsLocaux> ecoute = TEcouteEnregistrementsLocaux::Demarrer(
      dossiers,
      [&ARecepteur, numeros](size_t AIndex, const TypeEnregistrementLocal& AEnregistrement) {
        const uint32_t session = AEnregistrement[4] | AEnregistrement[5] << 8 |
                                 AEnregistrement[6] << 16 |
                                 static_cast<uint32_t>(AEnregistrement[7]) << 24;
        ARecepteur.RecevoirMessageOperationInterProcessus(numeros[AIndex], session);
      },
      erreur, appel);
  if (!ecoute) RaiserErreurSysteme(appel, erreur);
  return std::make_unique<TEcouteMessages>(std::move(ecoute));
}
