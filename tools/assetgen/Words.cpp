// Words drawn into the language pictures, written per language.
#include "Words.h"

#include <array>
#include <cstdio>
#include <map>

namespace ag {

namespace {

// One column per language, in this order.
constexpr const char* kColumns[] = {"en", "ko", "id", "es", "pt", "de", "fr",  "it",
                                    "ru", "tr", "vi", "hi", "th", "ja", "zhs", "zht"};
constexpr size_t kColumnCount = sizeof kColumns / sizeof kColumns[0];
using Row = std::array<const char*, kColumnCount>;

const std::map<std::string, Row>& table() {
    static const std::map<std::string, Row> t = {
        {"title",
         {"Brindlewick", "브린들윅", "Brindlewick", "Brindlewick", "Brindlewick", "Brindlewick", "Brindlewick",
          "Brindlewick", "Brindlewick", "Brindlewick", "Brindlewick", "Brindlewick", "Brindlewick", "Brindlewick",
          "Brindlewick", "Brindlewick"}},
        {"subtitle",
         {"One-Stroke Puzzle", "한붓그리기 퍼즐", "Teka-teki Satu Goresan", "Puzle de un trazo",
          "Quebra-cabeça de um traço", "Ein-Strich-Rätsel", "Puzzle d'un seul trait", "Puzzle a tratto unico",
          "Головоломка одним росчерком", "Tek Çizgi Bulmacası", "Câu đố một nét vẽ", "एक स्ट्रोक पहेली", "ปริศนาลากเส้นเดียว",
          "一筆書きパズル", "一笔画谜题", "一筆畫謎題"}},
        {"shop",
         {"Shop", "상점", "Toko", "Tienda", "Loja", "Shop", "Boutique", "Negozio", "Магазин", "Mağaza", "Cửa hàng",
          "शॉप", "ร้านค้า", "ショップ", "商店", "商店"}},
        {"challenge",
         {"Challenge", "도전 모드", "Tantangan", "Desafío", "Desafio", "Herausforderung", "Défi", "Sfida", "Испытание",
          "Mücadele", "Thử thách", "चुनौती", "ท้าทาย", "チャレンジ", "挑战", "挑戰"}},
        {"daily",
         {"Daily Gift", "오늘의 선물", "Hadiah Harian", "Regalo diario", "Presente diário", "Tagesgeschenk",
          "Cadeau du jour", "Regalo del giorno", "Подарок дня", "Günlük Hediye", "Quà hằng ngày", "रोज़ का तोहफ़ा",
          "ของขวัญรายวัน", "今日のプレゼント", "每日礼物", "每日禮物"}},
        {"music",
         {"Music", "배경음", "Musik", "Música", "Música", "Musik", "Musique", "Musica", "Музыка", "Müzik", "Nhạc nền",
          "संगीत", "เพลง", "音楽", "音乐", "音樂"}},
        {"effects",
         {"Sounds", "효과음", "Efek", "Efectos", "Efeitos", "Effekte", "Effets", "Effetti", "Звуки", "Efektler",
          "Âm thanh", "ध्वनि", "เสียง", "効果音", "音效", "音效"}},
        {"rewardcode",
         {"Reward Code", "보상 코드", "Kode Hadiah", "Código de regalo", "Código de presente", "Gutscheincode",
          "Code cadeau", "Codice regalo", "Код награды", "Ödül Kodu", "Mã quà tặng", "इनाम कोड", "โค้ดรางวัล",
          "特典コード", "兑换码", "序號兌換"}},
        {"videos",
         {"Videos", "동영상", "Video", "Vídeos", "Vídeos", "Videos", "Vidéos", "Video", "Видео", "Videolar", "Video",
          "वीडियो", "วิดีโอ", "動画", "视频", "影片"}},
        {"community",
         {"Community", "커뮤니티", "Komunitas", "Comunidad", "Comunidade", "Community", "Communauté", "Community",
          "Сообщество", "Topluluk", "Cộng đồng", "कम्युनिटी", "ชุมชน", "コミュニティ", "社区", "社群"}},
        {"review",
         {"Rate Us", "평가하기", "Beri Nilai", "Valóranos", "Avalie-nos", "Bewerten", "Donner une note", "Valutaci",
          "Оценить", "Puan Ver", "Đánh giá", "रेटिंग दें", "ให้คะแนน", "評価する", "评分", "評分"}},
        {"help",
         {"Help", "도움말", "Bantuan", "Ayuda", "Ajuda", "Hilfe", "Aide", "Aiuto", "Помощь", "Yardım", "Trợ giúp",
          "मदद", "ช่วยเหลือ", "ヘルプ", "帮助", "說明"}},
        {"share",
         {"Share", "공유하기", "Bagikan", "Compartir", "Compartilhar", "Teilen", "Partager", "Condividi", "Поделиться",
          "Paylaş", "Chia sẻ", "शेयर करें", "แชร์", "シェア", "分享", "分享"}},
        {"achievements",
         {"Achievements", "업적", "Pencapaian", "Logros", "Conquistas", "Erfolge", "Succès", "Obiettivi", "Достижения",
          "Başarılar", "Thành tích", "उपलब्धियाँ", "ความสำเร็จ", "実績", "成就", "成就"}},
        {"leaderboards",
         {"Leaderboards", "순위표", "Peringkat", "Clasificación", "Classificação", "Bestenlisten", "Classements",
          "Classifiche", "Рейтинги", "Sıralamalar", "Bảng xếp hạng", "लीडरबोर्ड", "กระดานผู้นำ", "ランキング", "排行榜",
          "排行榜"}},
        {"signin",
         {"Sign In", "로그인", "Masuk", "Iniciar sesión", "Entrar", "Anmelden", "Connexion", "Accedi", "Войти",
          "Giriş Yap", "Đăng nhập", "साइन इन", "ลงชื่อเข้าใช้", "ログイン", "登录", "登入"}},
        {"signout",
         {"Sign Out", "로그아웃", "Keluar Akun", "Cerrar sesión", "Sair", "Abmelden", "Déconnexion", "Disconnetti",
          "Выйти", "Çıkış Yap", "Đăng xuất", "साइन आउट", "ออกจากระบบ", "ログアウト", "退出登录", "登出"}},
        {"score",
         {"SCORE", "점수", "SKOR", "PUNTOS", "PONTOS", "PUNKTE", "SCORE", "PUNTI", "ОЧКИ", "SKOR", "ĐIỂM", "स्कोर",
          "คะแนน", "スコア", "得分", "分數"}},
        {"best",
         {"BEST", "최고", "REKOR", "RÉCORD", "RECORDE", "REKORD", "RECORD", "RECORD", "РЕКОРД", "EN İYİ", "CAO NHẤT",
          "सर्वश्रेष्ठ", "สูงสุด", "ベスト", "最高", "最高"}},
        {"stage",
         {"STAGE", "스테이지", "TAHAP", "NIVEL", "FASE", "STUFE", "NIVEAU", "FASE", "ЭТАП", "BÖLÜM", "MÀN", "स्टेज",
          "ด่าน", "ステージ", "关卡", "關卡"}},
        {"round",
         {"ROUND", "라운드", "RONDE", "RONDA", "RODADA", "RUNDE", "TOUR", "ROUND", "РАУНД", "TUR", "VÒNG", "राउंड",
          "รอบ", "ラウンド", "回合", "回合"}},
        {"undo",
         {"Undo", "되돌리기", "Urungkan", "Deshacer", "Desfazer", "Rückgängig", "Annuler", "Annulla", "Отменить",
          "Geri Al", "Hoàn tác", "पूर्ववत करें", "ย้อนกลับ", "戻す", "撤销", "復原"}},
        {"hint",
         {"Hint", "힌트", "Petunjuk", "Pista", "Dica", "Tipp", "Indice", "Indizio", "Подсказка", "İpucu", "Gợi ý",
          "संकेत", "คำใบ้", "ヒント", "提示", "提示"}},
        {"reset",
         {"Reset", "초기화", "Hapus", "Borrar", "Apagar", "Löschen", "Effacer", "Cancella", "Сброс", "Sıfırla",
          "Xóa nét", "रीसेट", "ล้างเส้น", "リセット", "重置", "重設"}},
        {"mainmenu",
         {"Main Menu", "메인 메뉴", "Menu Utama", "Menú principal", "Menu principal", "Hauptmenü", "Menu principal",
          "Menu principale", "Главное меню", "Ana Menü", "Menu chính", "मुख्य मेनू", "เมนูหลัก", "メインメニュー", "主菜单",
          "主選單"}},
        {"retry",
         {"Retry", "다시하기", "Ulangi", "Reintentar", "Repetir", "Nochmal", "Rejouer", "Riprova", "Заново",
          "Tekrar Dene", "Chơi lại", "फिर से खेलें", "เล่นใหม่", "リトライ", "重试", "重試"}},
        {"resume",
         {"Continue", "계속하기", "Lanjutkan", "Continuar", "Continuar", "Weiter", "Reprendre", "Continua",
          "Продолжить", "Devam Et", "Tiếp tục", "जारी रखें", "เล่นต่อ", "つづける", "继续", "繼續"}},
        {"continueq",
         {"Continue?", "계속할까요?", "Lanjutkan?", "¿Continuar?", "Continuar?", "Weiterspielen?", "Continuer\u00a0?",
          "Continuare?", "Продолжить?", "Devam edilsin mi?", "Tiếp tục?", "जारी रखें?", "เล่นต่อไหม", "つづける？",
          "继续吗？", "要繼續嗎？"}},
        {"bonusgold",
         {"Bonus Gold", "보너스 골드", "Bonus Emas", "Oro extra", "Ouro bônus", "Bonusgold", "Or bonus", "Oro bonus",
          "Бонус золота", "Bonus Altın", "Vàng thưởng", "बोनस गोल्ड", "ทองโบนัส", "ボーナスゴールド", "奖励金币",
          "獎勵金幣"}},
        {"watchvideo",
         {"Watch a video", "영상 보고 받기", "Tonton video", "Mira un vídeo", "Assista a um vídeo", "Video ansehen",
          "Regarde une vidéo", "Guarda un video", "Смотреть видео", "Video izle", "Xem video", "वीडियो देखें", "ดูวิดีโอ",
          "動画を見る", "看视频", "看影片"}},
        {"result",
         {"RESULT", "결과", "HASIL", "RESULTADO", "RESULTADO", "ERGEBNIS", "RÉSULTAT", "RISULTATO", "ИТОГ", "SONUÇ",
          "KẾT QUẢ", "परिणाम", "ผลลัพธ์", "リザルト", "结果", "結果"}},
        {"scorecap",
         {"Score", "점수", "Skor", "Puntos", "Pontos", "Punkte", "Score", "Punti", "Очки", "Skor", "Điểm", "स्कोर",
          "คะแนน", "スコア", "得分", "分數"}},
        {"goldcap",
         {"Gold", "획득 골드", "Emas", "Oro", "Ouro", "Gold", "Or", "Oro", "Золото", "Altın", "Vàng", "गोल्ड", "ทอง",
          "ゴールド", "金币", "金幣"}},
        {"newbest",
         {"NEW BEST", "신기록", "REKOR BARU", "¡NUEVO RÉCORD!", "NOVO RECORDE", "NEUER REKORD", "NOUVEAU RECORD",
          "NUOVO RECORD", "НОВЫЙ РЕКОРД", "YENİ REKOR", "KỶ LỤC MỚI", "नया रिकॉर्ड", "สถิติใหม่", "新記録", "新纪录",
          "新紀錄"}},
    };
    return t;
}

size_t column(const std::string& lang) {
    for (size_t i = 0; i < kColumnCount; ++i)
        if (lang == kColumns[i]) return i;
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
