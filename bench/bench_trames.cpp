// The frame codec (a sub-message's 44-byte clear head and payload, deflated then ciphered under
// AES-256-CBC, and back) beside plain zlib and AES-CBC on the same bytes: one deflate of the
// payload into a buffer kept from call to call and one encryption, then one decryption and one
// inflate into buffers of the known sizes. Each iteration runs them all, in turns first, so that
// the machine's load and the caches weigh on each alike; x_zlib_aes is the codec's time over the
// plain one's on the payload alone, x_zlib_aes_tete over the plain one's on the head and the
// payload, the bytes the codec itself carries (at 1 KiB the head is 4 % more to deflate, check and
// cipher).
// Payloads: compressible text or random bytes, 1 KiB, 64 KiB and 1 MiB.
//
// BM_TasIntermediairesCompresses/N: the heap that N intermediaries of one thread hold once each
// has sent one deflated message, beside the heap of one deflate stream measured in the same run
// (x_etat_deflate: 1 or less when they share the thread's streams, N when each keeps its own).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <span>
#include <string>

#include "CommunProduits/Base/TamponsFil.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServiceCommunication.h"
#include "CommunProduits/Communication/Intermediaires/CodageTrames.h"
#include "CommunProduits/Communication/Intermediaires/CompressionTrames.h"
#include "CommunProduits/Communication/Intermediaires/FormatTrames.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/Intermediaires/IntermediaireServiceCommunication.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"

namespace {

using THorloge = std::chrono::steady_clock;

const TBytes kCle(32, 0x17);
const TBytes kVecteur(16, 0);
constexpr size_t kTailleMax = 64u << 20;

TBytes Charge(bool ATexte, size_t ATaille) {
  std::mt19937 generateur(12345);
  TBytes octets(ATaille);
  if (!ATexte) {
    for (uint8_t& octet : octets) octet = static_cast<uint8_t>(generateur());
    return octets;
  }
  static const char* const kMots[] = {"emploi ", "du ",    "temps ", "salle ", "classe ",
                                      "cours ",  "lundi ", "8h00 ",  "prof ",  "groupe "};
  std::string texte;
  while (texte.size() < ATaille) texte += kMots[generateur() % 10];
  octets.assign(texte.begin(), texte.begin() + static_cast<std::ptrdiff_t>(ATaille));
  return octets;
}

// Plain zlib and AES-CBC, everything made (and keyed) once and kept.
class TReference {
 public:
  explicit TReference(size_t ATaille) : FClair(ATaille) {
    deflateInit(&FDeflate, Z_DEFAULT_COMPRESSION);
    inflateInit(&FInflate);
    FCompresse.resize(deflateBound(&FDeflate, static_cast<uLong>(ATaille)));
    FChiffre.resize(FCompresse.size() + 16);
    FDechiffre.resize(FChiffre.size() + 16);
    for (int sens : {1, 0})
      EVP_CipherInit_ex2(FAes[sens], EVP_aes_256_cbc(), kCle.data(), nullptr, sens, nullptr);
  }
  ~TReference() {
    deflateEnd(&FDeflate);
    inflateEnd(&FInflate);
    for (EVP_CIPHER_CTX* aes : FAes) EVP_CIPHER_CTX_free(aes);
  }

  size_t Coder(std::span<const uint8_t> AClair) {
    deflateReset(&FDeflate);
    FDeflate.next_in = const_cast<uint8_t*>(AClair.data());
    FDeflate.avail_in = static_cast<uInt>(AClair.size());
    FDeflate.next_out = FCompresse.data();
    FDeflate.avail_out = static_cast<uInt>(FCompresse.size());
    deflate(&FDeflate, Z_FINISH);
    return FTailleChiffre = Aes(1, FCompresse.data(), FDeflate.total_out, FChiffre.data());
  }

  void Decoder() {
    const size_t compresse = Aes(0, FChiffre.data(), FTailleChiffre, FDechiffre.data());
    inflateReset(&FInflate);
    FInflate.next_in = FDechiffre.data();
    FInflate.avail_in = static_cast<uInt>(compresse);
    FInflate.next_out = FClair.data();
    FInflate.avail_out = static_cast<uInt>(FClair.size());
    inflate(&FInflate, Z_FINISH);
  }

 private:
  size_t Aes(int ASens, const uint8_t* AEntree, size_t ATaille, uint8_t* ASortie) {
    int produit = 0, dernier = 0;
    EVP_CIPHER_CTX* aes = FAes[ASens];
    EVP_CipherInit_ex2(aes, nullptr, nullptr, kVecteur.data(), ASens, nullptr);
    EVP_CipherUpdate(aes, ASortie, &produit, AEntree, static_cast<int>(ATaille));
    EVP_CipherFinal_ex(aes, ASortie + produit, &dernier);
    return static_cast<size_t>(produit + dernier);
  }

  z_stream FDeflate{};
  z_stream FInflate{};
  EVP_CIPHER_CTX* FAes[2] = {EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_new()};  // decrypt, encrypt
  TBytes FCompresse, FChiffre, FDechiffre, FClair;
  size_t FTailleChiffre = 0;
};

// The frame codec as an intermediary runs it: the ciphered sub-message after room for its
// frame's head, in a new buffer each time; the clear block read in a scratch buffer.
class TCodec {
 public:
  TBytes Coder(std::span<const uint8_t> AClair) {
    const auto enTete = EnTeteBlocClair(0x400, {}, {}, 1, AClair.size());
    const std::span<const uint8_t> morceaux[] = {enTete, AClair};
    TBytes sortie;
    sortie.reserve(kPlaceEnTeteSousMessage + kTailleEnTeteBlocClair + AClair.size() + 16);
    sortie.resize(kPlaceEnTeteSousMessage);
    CompresserChiffrerBloc(*FChiffreur, morceaux, true, sortie);
    return sortie;
  }

  size_t Decoder(std::span<const uint8_t> AChiffre) {
    TTamponFil clair;
    DechiffrerDecompresserBloc(*FChiffreur, AChiffre, true, kTailleMax, *clair);
    return clair->size();
  }

 private:
  IPtr<IChiffreur> FChiffreur = CreerChiffreurAES(kCle, kVecteur);
};

double Secondes(THorloge::time_point ADebut) {
  return std::chrono::duration<double>(THorloge::now() - ADebut).count();
}

// Arguments: payload size, 1 for text (0 random), 1 to time decoding (0 encoding).
void BM_CodecTrames(benchmark::State& AEtat) {
  const TBytes clair = Charge(AEtat.range(1), static_cast<size_t>(AEtat.range(0)));
  const bool decoder = AEtat.range(2);
  const auto tete = EnTeteBlocClair(0x400, {}, {}, 1, clair.size());
  TBytes avecTete(tete.size() + clair.size());
  std::copy(clair.begin(), clair.end(), std::copy(tete.begin(), tete.end(), avecTete.begin()));
  TCodec codec;
  TReference reference(clair.size()), referenceTete(avecTete.size());
  const TBytes trame = codec.Coder(clair);
  const std::span<const uint8_t> chiffre(trame.begin() + kPlaceEnTeteSousMessage, trame.end());
  reference.Coder(clair);
  referenceTete.Coder(avecTete);
  const auto Plain = [&](TReference& AReference, const TBytes& AClair) {
    if (decoder)
      AReference.Decoder();
    else
      benchmark::DoNotOptimize(AReference.Coder(AClair));
  };
  const std::function<void()> travaux[] = {[&] {
                                             if (decoder)
                                               benchmark::DoNotOptimize(codec.Decoder(chiffre));
                                             else
                                               benchmark::DoNotOptimize(codec.Coder(clair));
                                           },
                                           [&] { Plain(reference, clair); },
                                           [&] { Plain(referenceTete, avecTete); }};
  // Each goes first in turn: none finds the caches another warmed more often than the others.
  double temps[3] = {};
  size_t premier = 0;
  for (auto _ : AEtat) {
    for (size_t i = 0; i < 3; ++i) {
      const size_t travail = (premier + i) % 3;
      const THorloge::time_point debut = THorloge::now();
      travaux[travail]();
      temps[travail] += Secondes(debut);
    }
    premier = (premier + 1) % 3;
  }
  const auto Rapport = [](double AHaut, double ABas) { return ABas > 0 ? AHaut / ABas : 0; };
  AEtat.counters["x_zlib_aes"] = Rapport(temps[0], temps[1]);
  AEtat.counters["x_zlib_aes_tete"] = Rapport(temps[0], temps[2]);
  AEtat.counters["codec_us"] = 1e6 * temps[0] / static_cast<double>(AEtat.iterations());
  AEtat.counters["zlib_aes_us"] = 1e6 * temps[1] / static_cast<double>(AEtat.iterations());
  AEtat.counters["zlib_aes_tete_us"] = 1e6 * temps[2] / static_cast<double>(AEtat.iterations());
  AEtat.SetBytesProcessed(AEtat.iterations() * static_cast<int64_t>(clair.size()));
}
BENCHMARK(BM_CodecTrames)
    ->ArgNames({"taille", "texte", "decoder"})
    ->ArgsProduct({{1 << 10, 64 << 10, 1 << 20}, {1, 0}, {0, 1}});

// Bytes the heap holds, blocks of their own mapping included.
int64_t Tas() {
  const struct mallinfo2 infos = mallinfo2();
  return static_cast<int64_t>(infos.uordblks + infos.hblkhd);
}

void BM_TasIntermediairesCompresses(benchmark::State& AEtat) {
  static const bool initialise =
      (ModuleSerialisation.Initialiser(), ModuleCommunication.Initialiser(), true);
  (void)initialise;
  const TBytes message = Charge(true, 1 << 10);
  int64_t etatDeflate = 0;
  {
    TCompressionTrames compression;
    const int64_t avant = Tas();
    benchmark::DoNotOptimize(compression.Compresser(message));
    etatDeflate = Tas() - avant;
  }
  const auto nombre = static_cast<uint64_t>(AEtat.range(0));
  int64_t croissance = 0;
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    // A connector without service: what the intermediaries send goes nowhere.
    const IPtr<IConnecteurServiceCommunication> connecteur =
        CreerReference<IConnecteurServiceCommunication, TConnecteurServiceCommunication>(nullptr,
                                                                                         17);
    const auto aiguillage = CreerReference<TAiguillageIntermediaires>(connecteur);
    const auto interlocuteur = CreerReference<TInterlocuteurServiceCommunication>(
        1, connecteur, nullptr, false, nullptr, nullptr);
    TListeIntermediaires liste;
    std::vector<IPtr<TIntermediaireServiceCommunication>> intermediaires;
    for (uint64_t canal = 1; canal <= nombre; ++canal)
      intermediaires.push_back(CreerReference<TIntermediaireServiceCommunication>(
          IPtr<IInterlocuteur>(interlocuteur.get()), liste, connecteur, aiguillage, canal, u"{}"));
    AEtat.ResumeTiming();
    const int64_t avant = Tas();
    for (const auto& intermediaire : intermediaires)
      intermediaire->TraiterMessage(nullptr, TGUID(), TGUID(), 1, 0x504, message);
    croissance = Tas() - avant;
    AEtat.PauseTiming();
    for (const auto& intermediaire : intermediaires) intermediaire->Fermer();
    intermediaires.clear();
    liste.clear();
    interlocuteur->Fermer();
    AEtat.ResumeTiming();
  }
  AEtat.counters["octets_par_intermediaire"] =
      static_cast<double>(croissance) / static_cast<double>(nombre);
  AEtat.counters["etat_deflate_octets"] = static_cast<double>(etatDeflate);
  AEtat.counters["x_etat_deflate"] =
      etatDeflate > 0 ? static_cast<double>(croissance) / static_cast<double>(etatDeflate) : 0;
}
BENCHMARK(BM_TasIntermediairesCompresses)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
