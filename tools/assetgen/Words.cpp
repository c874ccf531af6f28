// Words drawn into the language pictures, written per language (en, ko, id, es, pt, de, fr).
#include "Words.h"

#include <array>
#include <cstdio>
#include <map>

namespace ag {

namespace {

using Row = std::array<const char*, 7>;

const std::map<std::string, Row>& table() {
    //                                 en            ko              id               es                 pt de fr
    static const std::map<std::string, Row> t = {
        {"title",
         {"Brindlewick", "브린들윅", "Brindlewick", "Brindlewick", "Brindlewick", "Brindlewick", "Brindlewick"}},
        {"subtitle",
         {"One-Stroke Puzzle", "한붓그리기 퍼즐", "Teka-teki Satu Goresan", "Puzle de un trazo",
          "Quebra-cabeça de um traço", "Ein-Strich-Rätsel", "Puzzle d'un seul trait"}},
        {"shop", {"Shop", "상점", "Toko", "Tienda", "Loja", "Shop", "Boutique"}},
        {"challenge", {"Challenge", "도전 모드", "Tantangan", "Desafío", "Desafio", "Wettkampf", "Défi"}},
        {"daily",
         {"Daily Gift", "오늘의 선물", "Hadiah Harian", "Regalo diario", "Presente diário", "Tagesgeschenk",
          "Cadeau du jour"}},
        {"music", {"Music", "배경음", "Musik", "Música", "Música", "Musik", "Musique"}},
        {"effects", {"Sounds", "효과음", "Efek", "Efectos", "Efeitos", "Effekte", "Effets"}},
        {"rewardcode",
         {"Reward Code", "보상 코드", "Kode Hadiah", "Código de premio", "Código de prêmio", "Prämiencode",
          "Code cadeau"}},
        {"videos", {"Videos", "동영상", "Video", "Vídeos", "Vídeos", "Videos", "Vidéos"}},
        {"community", {"Community", "커뮤니티", "Komunitas", "Comunidad", "Comunidade", "Community", "Communauté"}},
        {"review", {"Rate Us", "평가하기", "Beri Nilai", "Valóranos", "Avalie-nos", "Bewerten", "Donner une note"}},
        {"help", {"Help", "도움말", "Bantuan", "Ayuda", "Ajuda", "Hilfe", "Aide"}},
        {"share", {"Share", "공유하기", "Bagikan", "Compartir", "Compartilhar", "Teilen", "Partager"}},
        {"achievements", {"Achievements", "업적", "Pencapaian", "Logros", "Conquistas", "Erfolge", "Succès"}},
        {"leaderboards",
         {"Leaderboards", "순위표", "Peringkat", "Clasificación", "Classificação", "Bestenlisten", "Classements"}},
        {"signin", {"Sign In", "로그인", "Masuk", "Iniciar sesión", "Entrar", "Anmelden", "Connexion"}},
        {"signout", {"Sign Out", "로그아웃", "Keluar", "Cerrar sesión", "Sair", "Abmelden", "Déconnexion"}},
        {"score", {"SCORE", "점수", "SKOR", "PUNTOS", "PONTOS", "PUNKTE", "SCORE"}},
        {"best", {"BEST", "최고", "REKOR", "RÉCORD", "RECORDE", "REKORD", "RECORD"}},
        {"stage", {"STAGE", "스테이지", "TAHAP", "NIVEL", "FASE", "STUFE", "NIVEAU"}},
        {"round", {"ROUND", "라운드", "RONDE", "RONDA", "RODADA", "RUNDE", "MANCHE"}},
        {"undo", {"Undo", "되돌리기", "Urungkan", "Deshacer", "Desfazer", "Zurück", "Annuler"}},
        {"hint", {"Hint", "힌트", "Petunjuk", "Pista", "Dica", "Tipp", "Indice"}},
        {"reset", {"Reset", "초기화", "Ulangi", "Reiniciar", "Reiniciar", "Neustart", "Effacer"}},
        {"mainmenu",
         {"Main Menu", "메인 메뉴", "Menu Utama", "Menú principal", "Menu principal", "Hauptmenü", "Menu principal"}},
        {"retry", {"Retry", "다시 하기", "Ulangi", "Reintentar", "Repetir", "Nochmal", "Rejouer"}},
        {"resume", {"Continue", "계속하기", "Lanjutkan", "Continuar", "Continuar", "Weiter", "Reprendre"}},
        {"continueq",
         {"Continue?", "계속할까요?", "Lanjutkan?", "¿Continuar?", "Continuar?", "Weiterspielen?", "Continuer\u00a0?"}},
        {"bonusgold", {"Bonus Gold", "보너스 골드", "Bonus Emas", "Oro extra", "Ouro bônus", "Bonusgold", "Or bonus"}},
        {"watchvideo",
         {"Watch a video", "영상 보고 받기", "Tonton video", "Mira un vídeo", "Assista a um vídeo", "Video ansehen",
          "Regarde une vidéo"}},
        {"result", {"RESULT", "결과", "HASIL", "RESULTADO", "RESULTADO", "ERGEBNIS", "RÉSULTAT"}},
        {"scorecap", {"Score", "점수", "Skor", "Puntos", "Pontos", "Punkte", "Score"}},
        {"goldcap", {"Gold", "획득 골드", "Emas", "Oro", "Ouro", "Gold", "Or"}},
        {"newbest", {"NEW BEST", "최고 기록", "REKOR", "RÉCORD", "RECORDE", "REKORD", "RECORD"}},
        {"on", {"ON", "켬", "AKTIF", "SÍ", "LIG.", "AN", "OUI"}},
        {"off", {"OFF", "끔", "MATI", "NO", "DESL.", "AUS", "NON"}},
    };
    return t;
}

int column(const std::string& lang) {
    static const char* order[] = {"en", "ko", "id", "es", "pt", "de", "fr"};
    for (int i = 0; i < 7; ++i)
        if (lang == order[i]) return i;
    return 0;
}

}  // namespace

std::string word(const std::string& key, const std::string& lang) {
    auto it = table().find(key);
    if (it == table().end()) {
        std::fprintf(stderr, "bw-assetgen: no words for \"%s\"\n", key.c_str());
        return key;
    }
    return it->second[column(lang)];
}

}  // namespace ag
