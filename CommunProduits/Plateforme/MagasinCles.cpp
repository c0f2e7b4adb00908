#include "CommunProduits/Plateforme/MagasinCles.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <cstdio>
#include <memory>
#include <string>

#include "CommunProduits/Plateforme/DossiersSysteme.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/Json.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Plateforme/SignalementEcritures.h"
#include "CommunProduits/Plateforme/TailleMaxMessage.h"

namespace {

using Json = nlohmann::ordered_json;

// Hives are small: a larger file is not one of ours.
constexpr uint64_t kTailleRucheMax = kTailleMaxMessageParDefaut;

constexpr struct {
  TypeValeurCles Type;
  const char* Nom;
} kTypes[] = {
    {TypeValeurCles::REG_SZ, "REG_SZ"},
    {TypeValeurCles::REG_EXPAND_SZ, "REG_EXPAND_SZ"},
    {TypeValeurCles::REG_BINARY, "REG_BINARY"},
    {TypeValeurCles::REG_DWORD, "REG_DWORD"},
    {TypeValeurCles::REG_MULTI_SZ, "REG_MULTI_SZ"},
    {TypeValeurCles::REG_QWORD, "REG_QWORD"},
};

String Replier(StringView ATexte) {
  String resultat;
  resultat.reserve(ATexte.size());
  for (size_t i = 0; i < ATexte.size();) {
    UChar32 c;
    U16_NEXT(ATexte.data(), i, ATexte.size(), c);
    c = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    if (U_IS_BMP(c)) {
      resultat += static_cast<char16_t>(c);
    } else {
      resultat += U16_LEAD(c);
      resultat += U16_TRAIL(c);
    }
  }
  return resultat;
}

bool MemeNom(const std::string& ANomUtf8, const String& ANomReplie) {
  return Replier(DepuisUtf8(ANomUtf8)) == ANomReplie;
}

std::vector<String> Segments(StringView ACle) {
  std::vector<String> segments;
  size_t debut = 0;
  while (debut <= ACle.size()) {
    size_t fin = ACle.find(u'\\', debut);
    if (fin == StringView::npos) fin = ACle.size();
    if (fin > debut) segments.emplace_back(ACle.substr(debut, fin - debut));
    debut = fin + 1;
  }
  return segments;
}

// The member of AObjet whose name matches, or null.
Json* Membre(Json& AObjet, const String& ANom) {
  if (!AObjet.is_object()) return nullptr;
  const String replie = Replier(ANom);
  for (auto& [nom, valeur] : AObjet.items())
    if (MemeNom(nom, replie)) return &valeur;
  return nullptr;
}

Json* SousCles(Json& ACle, bool ACreer) {
  if (!ACle.is_object()) return nullptr;
  auto it = ACle.find("cles");
  if (it == ACle.end()) {
    if (!ACreer) return nullptr;
    it = ACle.emplace("cles", Json::object()).first;
  }
  return it->is_object() ? &*it : nullptr;
}

Json* Valeurs(Json& ACle, bool ACreer) {
  if (!ACle.is_object()) return nullptr;
  auto it = ACle.find("valeurs");
  if (it == ACle.end()) {
    if (!ACreer) return nullptr;
    it = ACle.emplace("valeurs", Json::object()).first;
  }
  return it->is_object() ? &*it : nullptr;
}

Json* TrouverCle(Json& ARuche, StringView ACle, bool ACreer) {
  auto it = ARuche.find("cle");
  if (it == ARuche.end()) {
    if (!ACreer) return nullptr;
    it = ARuche.emplace("cle", Json::object()).first;
  }
  Json* cle = &*it;
  for (const String& segment : Segments(ACle)) {
    Json* sousCles = SousCles(*cle, ACreer);
    if (!sousCles) return nullptr;
    Json* suivante = Membre(*sousCles, segment);
    if (!suivante) {
      if (!ACreer) return nullptr;
      suivante = &((*sousCles)[EnUtf8(segment)] = Json::object());
    }
    if (!suivante->is_object()) return nullptr;
    cle = suivante;
  }
  return cle;
}

std::string Hexa(const std::vector<uint8_t>& AOctets) {
  std::string texte;
  char paire[3];
  for (uint8_t octet : AOctets) {
    std::snprintf(paire, sizeof paire, "%02X", octet);
    texte += paire;
  }
  return texte;
}

bool DepuisHexa(const std::string& ATexte, std::vector<uint8_t>& AOctets) {
  if (ATexte.size() % 2 != 0) return false;
  AOctets.clear();
  for (size_t i = 0; i < ATexte.size(); i += 2) {
    unsigned valeur;
    if (std::sscanf(ATexte.c_str() + i, "%2x", &valeur) != 1) return false;
    AOctets.push_back(static_cast<uint8_t>(valeur));
  }
  return true;
}

Json EnJson(const TValeurCles& AValeur) {
  Json valeur = Json::object();
  for (const auto& t : kTypes)
    if (t.Type == AValeur.Type) valeur["type"] = t.Nom;
  switch (AValeur.Type) {
    case TypeValeurCles::REG_SZ:
    case TypeValeurCles::REG_EXPAND_SZ:
      valeur["donnees"] = EnUtf8(AValeur.Texte);
      break;
    case TypeValeurCles::REG_DWORD:
      valeur["donnees"] = AValeur.Nombre & 0xFFFFFFFFu;
      break;
    case TypeValeurCles::REG_QWORD:
      valeur["donnees"] = AValeur.Nombre;
      break;
    case TypeValeurCles::REG_BINARY:
      valeur["donnees"] = Hexa(AValeur.Octets);
      break;
    case TypeValeurCles::REG_MULTI_SZ: {
      Json textes = Json::array();
      for (const String& texte : AValeur.Textes) textes.push_back(EnUtf8(texte));
      valeur["donnees"] = std::move(textes);
      break;
    }
  }
  return valeur;
}

bool DepuisJson(const Json& AJson, TValeurCles& AValeur) {
  if (!AJson.is_object()) return false;
  const auto type = AJson.find("type");
  const auto donnees = AJson.find("donnees");
  if (type == AJson.end() || !type->is_string() || donnees == AJson.end()) return false;
  AValeur = {};
  bool connu = false;
  for (const auto& t : kTypes)
    if (*type == t.Nom) {
      AValeur.Type = t.Type;
      connu = true;
    }
  if (!connu) return false;
  switch (AValeur.Type) {
    case TypeValeurCles::REG_SZ:
    case TypeValeurCles::REG_EXPAND_SZ:
      if (!donnees->is_string()) return false;
      AValeur.Texte = DepuisUtf8(donnees->get_ref<const std::string&>());
      return true;
    case TypeValeurCles::REG_DWORD:
    case TypeValeurCles::REG_QWORD:
      if (!donnees->is_number_unsigned()) return false;
      AValeur.Nombre = donnees->get<uint64_t>();
      if (AValeur.Type == TypeValeurCles::REG_DWORD) AValeur.Nombre &= 0xFFFFFFFFu;
      return true;
    case TypeValeurCles::REG_BINARY:
      return donnees->is_string() &&
             DepuisHexa(donnees->get_ref<const std::string&>(), AValeur.Octets);
    case TypeValeurCles::REG_MULTI_SZ:
      if (!donnees->is_array()) return false;
      for (const Json& texte : *donnees) {
        if (!texte.is_string()) return false;
        AValeur.Textes.push_back(DepuisUtf8(texte.get_ref<const std::string&>()));
      }
      return true;
  }
  return false;
}

enum class EtatRuche { Absente, Lue, Endommagee };

EtatRuche LireRuche(TypeRucheCles ARuche, Json& ADocument, uint32_t& AErreur) {
  AErreur = 0;
  ADocument = Json::object();
  std::vector<uint8_t> octets;
  const uint32_t erreur =
      LireFichierEntier(TMagasinCles::CheminRuche(ARuche), octets, kTailleRucheMax);
  if (erreur == CodesErreur::FichierIntrouvable || erreur == CodesErreur::CheminIntrouvable)
    return EtatRuche::Absente;
  if (erreur != 0) {
    AErreur = erreur;
    return EtatRuche::Endommagee;
  }
  Json document;
  if (!AnalyserJson(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()),
                    document) ||
      !document.is_object()) {
    AErreur = kErreurRucheEndommagee;
    return EtatRuche::Endommagee;
  }
  ADocument = std::move(document);
  return EtatRuche::Lue;
}

// Reading: a hive that is absent or damaged reads as empty.
uint32_t LireCle(TypeRucheCles ARuche, StringView ACle, Json& ADocument, Json*& ACleTrouvee) {
  uint32_t erreur;
  LireRuche(ARuche, ADocument, erreur);
  ACleTrouvee = TrouverCle(ADocument, ACle, false);
  return ACleTrouvee ? 0 : CodesErreur::FichierIntrouvable;
}

// One change of a hive, under its lock.
template <class Changement>
uint32_t ModifierRuche(TypeRucheCles ARuche, Changement AChangement) {
  const String chemin = TMagasinCles::CheminRuche(ARuche);
  const bool machine = ARuche == TypeRucheCles::HKLM;
  const String dossier = chemin.substr(0, chemin.rfind(u'/'));
  if (const uint32_t erreur = CreerDossiers(dossier, machine ? 0755 : 0700)) return erreur;
  uint32_t erreur = 0;
  const std::unique_ptr<TVerrouFichier> verrou =
      TVerrouFichier::Prendre(chemin + u".lock", 0600, erreur);
  if (!verrou) return erreur;
  SupprimerTemporairesRemplacement(chemin);
  Json document;
  const EtatRuche etat = LireRuche(ARuche, document, erreur);
  if (etat == EtatRuche::Endommagee) return erreur;
  document["format"] = 1;
  const Json avant = document;
  if (const uint32_t echec = AChangement(document)) return echec;
  // An unchanged hive is not written again: a start on a full disk needs no write.
  if (etat == EtatRuche::Lue && document == avant) return 0;
  const std::string texte = JsonEnTexte(document, 1) + "\n";
  erreur = EcrireFichierAtomique(
      chemin, std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size()),
      machine ? 0644 : 0600);
  SignalerEcriture(chemin, erreur);
  return erreur;
}

void AjouterUtf16(std::vector<uint8_t>& AImage, StringView ATexte) {
  for (char16_t c : ATexte) {
    AImage.push_back(static_cast<uint8_t>(c & 0xFF));
    AImage.push_back(static_cast<uint8_t>(c >> 8));
  }
  AImage.push_back(0);
  AImage.push_back(0);
}

}  // namespace

TValeurCles TValeurCles::Chaine(StringView ATexte) {
  TValeurCles valeur;
  valeur.Texte = ATexte;
  return valeur;
}

std::vector<uint8_t> TValeurCles::ImageOctets() const {
  std::vector<uint8_t> image;
  switch (Type) {
    case TypeValeurCles::REG_SZ:
    case TypeValeurCles::REG_EXPAND_SZ:
      AjouterUtf16(image, Texte);
      break;
    case TypeValeurCles::REG_MULTI_SZ:
      for (const String& texte : Textes) AjouterUtf16(image, texte);
      image.push_back(0);
      image.push_back(0);
      break;
    case TypeValeurCles::REG_DWORD:
    case TypeValeurCles::REG_QWORD:
      for (int i = 0; i < (Type == TypeValeurCles::REG_DWORD ? 4 : 8); ++i)
        image.push_back(static_cast<uint8_t>(Nombre >> (8 * i)));
      break;
    case TypeValeurCles::REG_BINARY:
      image = Octets;
      break;
  }
  return image;
}

String TMagasinCles::CheminRuche(TypeRucheCles ARuche) {
  if (ARuche == TypeRucheCles::HKLM) return DossierConfigurationMachine() + u"/Morvane/HKLM.json";
  const String dossier = DossierConfigurationUtilisateur();
  return dossier.empty() ? String() : dossier + u"/Morvane/HKCU.json";
}

void TMagasinCles::SupprimerTemporaires(TypeRucheCles ARuche) {
  const String chemin = CheminRuche(ARuche);
  if (!DossierExiste(chemin.substr(0, chemin.rfind(u'/')))) return;
  uint32_t erreur = 0;
  const std::unique_ptr<TVerrouFichier> verrou =
      TVerrouFichier::Prendre(chemin + u".lock", 0600, erreur);
  if (verrou) SupprimerTemporairesRemplacement(chemin);
}

uint32_t TMagasinCles::OuvrirCle(TypeRucheCles ARuche, StringView ACle) {
  Json document;
  Json* cle;
  return LireCle(ARuche, ACle, document, cle);
}

uint32_t TMagasinCles::LireValeur(TypeRucheCles ARuche, StringView ACle, StringView ANom,
                                  TValeurCles& AValeur) {
  Json document;
  Json* cle;
  if (const uint32_t erreur = LireCle(ARuche, ACle, document, cle)) return erreur;
  Json* valeurs = Valeurs(*cle, false);
  Json* valeur = valeurs ? Membre(*valeurs, String(ANom)) : nullptr;
  if (!valeur || !DepuisJson(*valeur, AValeur)) return CodesErreur::FichierIntrouvable;
  return 0;
}

uint32_t TMagasinCles::ListerValeurs(TypeRucheCles ARuche, StringView ACle,
                                     std::vector<TValeurNommeeCles>& AValeurs) {
  AValeurs.clear();
  Json document;
  Json* cle;
  if (const uint32_t erreur = LireCle(ARuche, ACle, document, cle)) return erreur;
  if (Json* valeurs = Valeurs(*cle, false))
    for (auto& [nom, json] : valeurs->items()) {
      TValeurCles valeur;
      if (DepuisJson(json, valeur)) AValeurs.emplace_back(DepuisUtf8(nom), std::move(valeur));
    }
  return 0;
}

uint32_t TMagasinCles::CreerCle(TypeRucheCles ARuche, StringView ACle) {
  return ModifierRuche(ARuche, [&](Json& ADocument) -> uint32_t {
    return TrouverCle(ADocument, ACle, true) ? 0 : kErreurRucheEndommagee;
  });
}

uint32_t TMagasinCles::EcrireValeurs(TypeRucheCles ARuche, StringView ACle,
                                     std::span<const TValeurNommeeCles> AValeurs) {
  return ModifierRuche(ARuche, [&](Json& ADocument) -> uint32_t {
    Json* cle = TrouverCle(ADocument, ACle, true);
    Json* valeurs = cle ? Valeurs(*cle, true) : nullptr;
    if (!valeurs) return kErreurRucheEndommagee;
    for (const auto& [nom, valeur] : AValeurs) {
      if (Json* existante = Membre(*valeurs, nom))
        *existante = EnJson(valeur);
      else
        (*valeurs)[EnUtf8(nom)] = EnJson(valeur);
    }
    return 0;
  });
}

uint32_t TMagasinCles::EcrireValeur(TypeRucheCles ARuche, StringView ACle, StringView ANom,
                                    const TValeurCles& AValeur) {
  const TValeurNommeeCles valeur{String(ANom), AValeur};
  return EcrireValeurs(ARuche, ACle, std::span(&valeur, 1));
}

uint32_t TMagasinCles::SupprimerValeurs(TypeRucheCles ARuche, StringView ACle,
                                        std::span<const String> ANoms, bool ASupprimerCleVide) {
  return ModifierRuche(ARuche, [&](Json& ADocument) -> uint32_t {
    Json* cle = TrouverCle(ADocument, ACle, false);
    if (!cle) return CodesErreur::FichierIntrouvable;
    if (Json* valeurs = Valeurs(*cle, false))
      for (const String& nom : ANoms) {
        const String replie = Replier(nom);
        for (auto it = valeurs->begin(); it != valeurs->end(); ++it)
          if (MemeNom(it.key(), replie)) {
            valeurs->erase(it);
            break;
          }
      }
    const Json* valeurs = Valeurs(*cle, false);
    const Json* sousCles = SousCles(*cle, false);
    if (!ASupprimerCleVide || (valeurs && !valeurs->empty()) || (sousCles && !sousCles->empty()))
      return 0;
    std::vector<String> segments = Segments(ACle);
    if (segments.empty()) return 0;  // the hive's root stays
    const String derniere = Replier(segments.back());
    segments.pop_back();
    String parent;
    for (const String& segment : segments) parent += segment + u"\\";
    Json* cles = SousCles(*TrouverCle(ADocument, parent, false), false);
    for (auto it = cles->begin(); it != cles->end(); ++it)
      if (MemeNom(it.key(), derniere)) {
        cles->erase(it);
        break;
      }
    return 0;
  });
}
