#pragma once
// Korean word and sentence pools the forum's content is generated from.
//
// Placeholders: "{t}" is the topic; "{t은}", "{t이}", "{t을}", "{t과}" and
// "{t으로}" add the particle that fits the topic's last syllable (은/는, 이/가,
// 을/를, 과/와, 으로/로). None of the texts holds '&', '"', "key" or a tag:
// titles and comments are searched for as plain text in rendered pages.
#include <string_view>

namespace tolva::pools {

inline constexpr std::string_view kTopics[] = {
    "기본소득", "최저임금 인상", "원자력 발전", "수도권 집중", "대학 입시 제도",
    "주 4일제", "부동산 보유세", "청년 고용", "저출산 대책", "지방 소멸",
    "대중교통 요금", "디지털 세금", "동물 복지", "의료 개혁", "검찰 개혁",
    "기후 위기 대응", "공공 도서관", "게임 규제", "사교육비", "탄소세",
    "국민연금 개혁", "비정규직 문제", "자율주행차", "인공지능 규제", "재택근무",
    "전기차 보조금", "군 복무 기간", "언론 자유", "개인정보 보호", "농촌 고령화",
};

inline constexpr std::string_view kTitleForms[] = {
    "{t}에 대한 제 생각",   "{t}, 찬성하십니까?",    "{t} 반대 의견 정리",
    "[토론] {t}의 미래",    "{t} 논쟁을 지켜보며",   "왜 지금 {t}인가",
    "{t} 관련 기사 공유",   "{t은} 꼭 필요할까요",   "{t} 문제의 핵심",
    "다시 생각해 보는 {t}", "{t}: 오해와 진실",      "{t}에 대한 반론",
    "{t을} 둘러싼 세대 갈등", "{t}, 해외 사례는 어떨까", "{t이} 바꿀 일상",
    "{t} 토론 정리합니다",
};

inline constexpr std::string_view kSentences[] = {
    "{t}에 대해 오래 고민해 왔습니다.",
    "찬성하는 쪽은 {t이} 장기적으로 사회 전체에 이익이라고 말합니다.",
    "반대하는 쪽은 재원과 부작용을 걱정합니다.",
    "해외 사례를 보면 성공과 실패가 모두 있습니다.",
    "결국 중요한 것은 제도를 어떻게 설계하느냐입니다.",
    "저는 단계적으로 도입하는 방안이 현실적이라고 봅니다.",
    "통계만으로는 설명되지 않는 부분도 분명히 있습니다.",
    "{t}에 대한 여론은 최근 몇 년 사이 크게 바뀌었습니다.",
    "이 문제를 세대 갈등으로만 보는 시각에는 동의하기 어렵습니다.",
    "여러분의 의견을 듣고 싶습니다.",
    "지역마다 사정이 다르다는 점도 고려해야 합니다.",
    "비용을 누가 부담할지가 가장 큰 쟁점입니다.",
    "{t을} 둘러싼 논의가 감정싸움으로 흐르지 않았으면 합니다.",
    "작년 토론에서 나온 자료를 다시 정리해 보았습니다.",
    "반론이 있으시면 댓글로 남겨 주세요.",
};

inline constexpr std::string_view kCommentOpeners[] = {
    "좋은 글 잘 읽었습니다.",     "저는 생각이 조금 다릅니다.",   "근거가 궁금합니다.",
    "전적으로 공감합니다.",       "반대 의견도 들어 봐야 합니다.", "흥미로운 관점이네요.",
    "통계 출처를 알려 주세요.",   "현실을 너무 모르는 말씀 같습니다.", "예전에도 비슷한 토론이 있었죠.",
    "핵심을 잘 짚으셨네요.",      "조금 과장된 면이 있습니다.",   "정리가 깔끔하네요.",
    "감정적인 표현은 줄였으면 합니다.", "저도 같은 경험이 있습니다.", "논리는 이해하지만 결론은 다릅니다.",
    "오랜만에 읽을 만한 글이네요.",
};

inline constexpr std::string_view kCommentMiddles[] = {
    "{t}에서 중요한 건 재원입니다.",       "{t은} 지역마다 사정이 다릅니다.",
    "{t}에 대한 해외 자료를 찾아봤습니다.", "{t}의 부작용도 따져 봐야 합니다.",
    "{t을} 서두르면 안 됩니다.",           "{t이} 답이라고 보지는 않습니다.",
    "{t} 논의는 이제 시작입니다.",          "{t}에 찬성하는 이유가 더 설득력 있습니다.",
    "{t}에 반대하는 쪽 근거도 만만치 않습니다.", "{t은} 세대마다 보는 눈이 다릅니다.",
    "{t} 관련 통계가 더 필요합니다.",       "{t으로} 이익을 보는 사람이 누구인지 봐야 합니다.",
};

inline constexpr std::string_view kCommentEndings[] = {
    "다음 글도 기대합니다.", "추천 누르고 갑니다.", "더 토론해 봅시다.",   "반론 기다리겠습니다.",
    "출처도 함께 남겨 주세요.", "좋은 하루 되세요.", "이상입니다.",        "생각해 볼 문제입니다.",
};

inline constexpr std::string_view kNamePrefixes[] = {
    "푸른", "조용한", "성실한", "붉은", "하얀", "날카로운", "느긋한", "용감한",
    "새벽", "바람의", "깊은", "작은", "따뜻한", "은빛", "초록", "먼길",
};

inline constexpr std::string_view kNameNouns[] = {
    "토론가", "논객", "시민", "고양이", "여우", "나그네", "학자", "농부",
    "별빛", "강물", "소나무", "등대", "펭귄", "여행자", "독서가", "다람쥐",
};

// Heads some archive titles carry; most carry none.
inline constexpr std::string_view kArchiveTitleHeads[] = {
    "", "", "", "", "", "[펌] ", "[질문] ", "[정리] ", "[재업] ", "[기사] ", "[의견] ", "(수정) ",
};

// The text that always quotes angle brackets literally.
inline constexpr std::string_view kAngleComment = "여기서 <b> 태그는 글자 그대로 보여야 합니다.";
inline constexpr std::string_view kGreaterComment = "찬성 > 반대라는 조사 결과도 있습니다.";

} // namespace tolva::pools
