#include "CommunProduits/Plateforme/NomsCanauxLocaux.h"

#include <openssl/sha.h>

#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

constexpr char16_t kPrefixe[] = u"\\\\.\\pipe\\";
constexpr size_t kLongueurMaxChemin = 107;  // sun_path holds 108 bytes with its final zero
constexpr char kChiffres[] = "0123456789ABCDEF";
constexpr char kChiffresMinuscules[] = "0123456789abcdef";

bool EstPrefixe(StringView ANom) {
  const StringView prefixe(kPrefixe);
  if (ANom.size() < prefixe.size()) return false;
  for (size_t i = 0; i < prefixe.size(); ++i) {
    char16_t c = ANom[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != prefixe[i]) return false;
  }
  return true;
}

void AjouterEncode(uint8_t AOctet, std::string& AChemin) {
  AChemin += '%';
  AChemin += kChiffres[AOctet >> 4];
  AChemin += kChiffres[AOctet & 0xF];
}

void AjouterComposant(StringView AComposant, std::string& AChemin) {
  const std::string utf8 = EnUtf8(AComposant);
  const bool point = utf8 == "." || utf8 == "..";
  for (unsigned char c : utf8) {
    if (point || c == '/' || c == '%' || c < 0x20 || c == 0x7F)
      AjouterEncode(c, AChemin);
    else
      AChemin += static_cast<char>(c);
  }
}

}  // namespace

uint32_t CheminSocketLocal(StringView ANomTube, String& AChemin) {
  AChemin.clear();
  if (!EstPrefixe(ANomTube) || ANomTube.size() == StringView(kPrefixe).size())
    return CodesErreur::NomInvalide;
  const std::string dossier = EnUtf8(DossierExecutionMachine());
  std::string chemin = dossier;
  StringView reste = ANomTube.substr(StringView(kPrefixe).size());
  for (;;) {
    const size_t separateur = reste.find(u'\\');
    chemin += '/';
    AjouterComposant(reste.substr(0, separateur), chemin);
    if (separateur == StringView::npos) break;
    reste.remove_prefix(separateur + 1);
  }
  chemin += ".sock";
  if (chemin.size() > kLongueurMaxChemin) {
    const std::string nom = EnUtf8(ANomTube);
    uint8_t empreinte[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const uint8_t*>(nom.data()), nom.size(), empreinte);
    chemin = dossier + "/Morvane/#";
    for (int i = 0; i < 16; ++i) {
      chemin += kChiffresMinuscules[empreinte[i] >> 4];
      chemin += kChiffresMinuscules[empreinte[i] & 0xF];
    }
    chemin += ".sock";
  }
  AChemin = DepuisUtf8(chemin);
  return 0;
}
