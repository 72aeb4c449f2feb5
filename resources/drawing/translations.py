"""The editor's texts in every language of the language menu but English.

ARTWORK holds the labels that are drawn as outlines into the artwork (group,
parameter and value labels); TEXTS holds every text the editor draws at run
time (menus, tooltips, dialogs, the preset browser, the diagnostics popup and
the parameter names), keyed by its English text. "{}" in a key stands for a
part filled in at run time (a preset name, a number), in order; each
translation carries the same number of "{}".

make_drawing.py writes both into the translations file and refuses to run
when a language lacks a text, so a missing translation stops the build
instead of reaching a user.
"""

LANGUAGES = ("es", "pt", "fr", "it", "ar", "ko", "ja", "zh-Hans", "zh-Hant")
RIGHT_TO_LEFT = ("ar",)
CJK = ("ko", "ja", "zh-Hans", "zh-Hant")


def _table(rows):
    """Rows of (English, es, pt, fr, it, ar, ko, ja, zh-Hans, zh-Hant)."""
    table = {}
    for row in rows:
        english, texts = row[0], row[1:]
        if len(texts) != len(LANGUAGES):
            raise SystemExit(f"translations.py: {english!r} has {len(texts)} translations, not {len(LANGUAGES)}")
        if english in table:
            raise SystemExit(f"translations.py: {english!r} is listed twice")
        table[english] = dict(zip(LANGUAGES, texts))
    return table


# ---------------------------------------------------------------------------
# Artwork labels: short enough for their boxes (the typesetter squeezes what
# is still too wide).

ARTWORK = _table([
    # group labels
    ("MID", "MEDIO", "CENTRO", "CENTRE", "CENTRO", "الوسط", "미드", "ミッド", "中间", "中間"),
    ("SIDE", "LATERAL", "LATERAL", "CÔTÉS", "LATI", "الجوانب", "사이드", "サイド", "侧边", "側邊"),
    ("MONO BELOW", "MONO BAJO", "MONO ABAIXO", "MONO SOUS", "MONO SOTTO", "أحادي الجهير", "저역 모노", "低域モノラル", "低频单声道", "低頻單聲道"),
    ("PAN", "PANEO", "PAN", "PANORAMIQUE", "PAN", "التوزيع", "팬", "パン", "声像", "聲像"),
    ("TILT RANGE", "RANGO DE INCLINACIÓN", "FAIXA DE INCLINAÇÃO", "PLAGE DE PENTE", "GAMMA INCLINAZIONE", "نطاق الإمالة", "틸트 범위", "ティルト範囲", "倾斜范围", "傾斜範圍"),
    ("TRIM", "AJUSTE", "AJUSTE", "NIVEAU", "LIVELLO", "ضبط المستوى", "트림", "トリム", "微调", "微調"),
    # parameter labels
    ("GAIN", "GANANCIA", "GANHO", "GAIN", "GUADAGNO", "الكسب", "게인", "ゲイン", "增益", "增益"),
    ("TILT", "INCLINACIÓN", "INCLINAÇÃO", "PENTE", "INCLINAZIONE", "الإمالة", "틸트", "ティルト", "倾斜", "傾斜"),
    ("WIDTH", "ANCHURA", "LARGURA", "LARGEUR", "AMPIEZZA", "العرض", "폭", "幅", "宽度", "寬度"),
    ("MODE", "MODO", "MODO", "MODE", "MODALITÀ", "الوضع", "모드", "モード", "模式", "模式"),
    ("STRENGTH", "INTENSIDAD", "INTENSIDADE", "INTENSITÉ", "INTENSITÀ", "الشدة", "강도", "強さ", "强度", "強度"),
    ("FREQUENCY", "FRECUENCIA", "FREQUÊNCIA", "FRÉQUENCE", "FREQUENZA", "التردد", "주파수", "周波数", "频率", "頻率"),
    ("BASS MAKEUP", "REFUERZO GRAVES", "REFORÇO GRAVES", "COMPENS. GRAVES", "RECUPERO BASSI", "تعويض الجهير", "저음 보정", "低音補正", "低音补偿", "低音補償"),
    ("INPUT", "ENTRADA", "ENTRADA", "ENTRÉE", "INGRESSO", "الدخل", "입력", "入力", "输入", "輸入"),
    ("OUTPUT", "SALIDA", "SAÍDA", "SORTIE", "USCITA", "الخرج", "출력", "出力", "输出", "輸出"),
    ("CHANNELS", "CANALES", "CANAIS", "CANAUX", "CANALI", "القنوات", "채널", "チャンネル", "声道", "聲道"),
    ("MID PAN", "PANEO MEDIO", "PAN CENTRO", "PAN CENTRE", "PAN CENTRO", "توزيع الوسط", "미드 팬", "ミッド・パン", "中间声像", "中間聲像"),
    ("SIDE PAN", "PANEO LATERAL", "PAN LATERAL", "PAN CÔTÉS", "PAN LATI", "توزيع الجوانب", "사이드 팬", "サイド・パン", "侧边声像", "側邊聲像"),
    ("LOUDNESS", "SONORIDAD", "SONORIDADE", "SONIE", "SONORITÀ", "الجهارة", "라우드니스", "ラウドネス", "响度", "響度"),
    # value labels
    ("OFF", "NO", "DESL.", "NON", "OFF", "إيقاف", "끔", "オフ", "关", "關"),
    ("ON", "SÍ", "LIG.", "OUI", "ON", "تشغيل", "켬", "オン", "开", "開"),
    ("SOLO", "SOLO", "SOLO", "SOLO", "SOLO", "منفرد", "솔로", "ソロ", "独奏", "獨奏"),
    ("MUTE", "SILENCIO", "MUDO", "MUET", "MUTO", "كتم", "뮤트", "ミュート", "静音", "靜音"),
    ("L", "E", "O", "É", "A", "استماع", "듣기", "試聴", "监听", "監聽"),
    ("LINK", "ENLACE", "VÍNCULO", "LIEN", "COLLEGA", "ربط", "링크", "リンク", "链接", "連結"),
    ("Standard", "Estándar", "Padrão", "Standard", "Standard", "قياسي", "표준", "標準", "标准", "標準"),
    ("Natural", "Natural", "Natural", "Naturel", "Naturale", "طبيعي", "내추럴", "ナチュラル", "自然", "自然"),
    ("Shuffler A", "Shuffler A", "Shuffler A", "Shuffler A", "Shuffler A", "Shuffler A", "셔플러 A", "シャッフラー A", "Shuffler A", "Shuffler A"),
    ("Shuffler B", "Shuffler B", "Shuffler B", "Shuffler B", "Shuffler B", "Shuffler B", "셔플러 B", "シャッフラー B", "Shuffler B", "Shuffler B"),
    ("Shuffler C", "Shuffler C", "Shuffler C", "Shuffler C", "Shuffler C", "Shuffler C", "셔플러 C", "シャッフラー C", "Shuffler C", "Shuffler C"),
    ("M/S Blend", "Mezcla M/L", "Mistura M/S", "Mélange M/S", "Miscela M/S", "مزج M/S", "M/S 블렌드", "M/Sブレンド", "M/S 混合", "M/S 混合"),
    ("Left | Right", "Izq. | Der.", "Esq. | Dir.", "Gauche | Droite", "Sin. | Des.", "يسار | يمين", "좌 | 우", "左 | 右", "左 | 右", "左 | 右"),
    ("Mid | Side", "Medio | Lateral", "Centro | Lateral", "Centre | Côtés", "Centro | Lati", "وسط | جوانب", "미드 | 사이드", "ミッド | サイド", "中间 | 侧边", "中間 | 側邊"),
    ("Right | Left", "Der. | Izq.", "Dir. | Esq.", "Droite | Gauche", "Des. | Sin.", "يمين | يسار", "우 | 좌", "右 | 左", "右 | 左", "右 | 左"),
    ("Auto", "Auto", "Auto", "Auto", "Auto", "تلقائي", "자동", "自動", "自动", "自動"),
    ("Treble", "Agudos", "Agudos", "Aigus", "Acuti", "الحاد", "고음", "高域", "高音", "高音"),
    ("Bass", "Graves", "Graves", "Graves", "Bassi", "الجهير", "저음", "低域", "低音", "低音"),
    # heads-up cells
    ("L/R", "I/D", "E/D", "G/D", "S/D", "L/R", "L/R", "L/R", "左/右", "左/右"),
    ("M/S", "M/L", "M/S", "M/S", "M/S", "M/S", "M/S", "M/S", "中/侧", "中/側"),
])

# ---------------------------------------------------------------------------
# Texts drawn at run time.

TEXTS = _table([
    # parameter names (tooltips, menu headers, MIDI mappings)
    ("Master On/Off", "Encendido general", "Liga/desliga geral", "Marche/arrêt général", "Accensione generale", "التشغيل/الإيقاف الرئيسي", "마스터 켜기/끄기", "マスター オン/オフ", "总开关", "總開關"),
    ("Mid Gain", "Ganancia del medio", "Ganho do centro", "Gain du centre", "Guadagno centro", "كسب الوسط", "미드 게인", "ミッド・ゲイン", "中间增益", "中間增益"),
    ("Mid Tilt Gain", "Ganancia de inclinación del medio", "Ganho de inclinação do centro", "Gain de pente du centre", "Guadagno inclinazione centro", "كسب إمالة الوسط", "미드 틸트 게인", "ミッド・ティルト・ゲイン", "中间倾斜增益", "中間傾斜增益"),
    ("Mid Solo", "Solo del medio", "Solo do centro", "Solo du centre", "Solo centro", "منفرد الوسط", "미드 솔로", "ミッド・ソロ", "中间独奏", "中間獨奏"),
    ("Mid Mute", "Silencio del medio", "Mudo do centro", "Muet du centre", "Muto centro", "كتم الوسط", "미드 뮤트", "ミッド・ミュート", "中间静音", "中間靜音"),
    ("Side Gain", "Ganancia lateral", "Ganho lateral", "Gain des côtés", "Guadagno lati", "كسب الجوانب", "사이드 게인", "サイド・ゲイン", "侧边增益", "側邊增益"),
    ("Side Tilt Gain", "Ganancia de inclinación lateral", "Ganho de inclinação lateral", "Gain de pente des côtés", "Guadagno inclinazione lati", "كسب إمالة الجوانب", "사이드 틸트 게인", "サイド・ティルト・ゲイン", "侧边倾斜增益", "側邊傾斜增益"),
    ("Side Solo", "Solo lateral", "Solo lateral", "Solo des côtés", "Solo lati", "منفرد الجوانب", "사이드 솔로", "サイド・ソロ", "侧边独奏", "側邊獨奏"),
    ("Side Mute", "Silencio lateral", "Mudo lateral", "Muet des côtés", "Muto lati", "كتم الجوانب", "사이드 뮤트", "サイド・ミュート", "侧边静音", "側邊靜音"),
    ("Stereo Width", "Anchura estéreo", "Largura estéreo", "Largeur stéréo", "Ampiezza stereo", "عرض الستيريو", "스테레오 폭", "ステレオ幅", "立体声宽度", "立體聲寬度"),
    ("Stereo Width Mode", "Modo de anchura estéreo", "Modo de largura estéreo", "Mode de largeur stéréo", "Modalità ampiezza stereo", "وضع عرض الستيريو", "스테레오 폭 모드", "ステレオ幅モード", "立体声宽度模式", "立體聲寬度模式"),
    ("Mono Below Strength", "Intensidad de mono bajo", "Intensidade do mono abaixo", "Intensité du mono sous", "Intensità mono sotto", "شدة أحادي الجهير", "저역 모노 강도", "低域モノラルの強さ", "低频单声道强度", "低頻單聲道強度"),
    ("Mono Below Freq", "Frecuencia de mono bajo", "Frequência do mono abaixo", "Fréquence du mono sous", "Frequenza mono sotto", "تردد أحادي الجهير", "저역 모노 주파수", "低域モノラルの周波数", "低频单声道频率", "低頻單聲道頻率"),
    ("Mono Below Bass Makeup", "Refuerzo de graves de mono bajo", "Reforço de graves do mono abaixo", "Compensation des graves du mono sous", "Recupero bassi mono sotto", "تعويض الجهير في أحادي الجهير", "저역 모노 저음 보정", "低域モノラルの低音補正", "低频单声道低音补偿", "低頻單聲道低音補償"),
    ("Mono Below Listen", "Escucha de mono bajo", "Escuta do mono abaixo", "Écoute du mono sous", "Ascolto mono sotto", "استماع أحادي الجهير", "저역 모노 듣기", "低域モノラルの試聴", "低频单声道监听", "低頻單聲道監聽"),
    ("Input Mode", "Modo de entrada", "Modo de entrada", "Mode d'entrée", "Modalità di ingresso", "وضع الدخل", "입력 모드", "入力モード", "输入模式", "輸入模式"),
    ("Output Mode", "Modo de salida", "Modo de saída", "Mode de sortie", "Modalità di uscita", "وضع الخرج", "출력 모드", "出力モード", "输出模式", "輸出模式"),
    ("Flip L/R", "Invertir I/D", "Inverter E/D", "Inverser G/D", "Inverti S/D", "عكس اليسار واليمين", "좌우 반전", "左右反転", "左右互换", "左右互換"),
    ("Advanced Pan Link", "Enlace de paneo avanzado", "Vínculo de pan avançado", "Lien du pan avancé", "Collegamento pan avanzato", "ربط التوزيع المتقدم", "고급 팬 링크", "詳細パン・リンク", "高级声像链接", "進階聲像連結"),
    ("Mid Pan", "Paneo del medio", "Pan do centro", "Pan du centre", "Pan centro", "توزيع الوسط", "미드 팬", "ミッド・パン", "中间声像", "中間聲像"),
    ("Side Pan", "Paneo lateral", "Pan lateral", "Pan des côtés", "Pan lati", "توزيع الجوانب", "사이드 팬", "サイド・パン", "侧边声像", "側邊聲像"),
    ("Advanced Tilt Link", "Enlace de inclinación avanzado", "Vínculo de inclinação avançado", "Lien de pente avancé", "Collegamento inclinazione avanzato", "ربط الإمالة المتقدم", "고급 틸트 링크", "詳細ティルト・リンク", "高级倾斜链接", "進階傾斜連結"),
    ("Mid Tilt Range Low", "Límite inferior de inclinación del medio", "Limite inferior da inclinação do centro", "Limite basse de pente du centre", "Limite inferiore inclinazione centro", "الحد الأدنى لنطاق إمالة الوسط", "미드 틸트 범위 하한", "ミッド・ティルト範囲の下限", "中间倾斜范围下限", "中間傾斜範圍下限"),
    ("Mid Tilt Range High", "Límite superior de inclinación del medio", "Limite superior da inclinação do centro", "Limite haute de pente du centre", "Limite superiore inclinazione centro", "الحد الأعلى لنطاق إمالة الوسط", "미드 틸트 범위 상한", "ミッド・ティルト範囲の上限", "中间倾斜范围上限", "中間傾斜範圍上限"),
    ("Mid Tilt Loudness Mode", "Modo de sonoridad de inclinación del medio", "Modo de sonoridade da inclinação do centro", "Mode de sonie de la pente du centre", "Modalità sonorità inclinazione centro", "وضع جهارة إمالة الوسط", "미드 틸트 라우드니스 모드", "ミッド・ティルトのラウドネスモード", "中间倾斜响度模式", "中間傾斜響度模式"),
    ("Side Tilt Range Low", "Límite inferior de inclinación lateral", "Limite inferior da inclinação lateral", "Limite basse de pente des côtés", "Limite inferiore inclinazione lati", "الحد الأدنى لنطاق إمالة الجوانب", "사이드 틸트 범위 하한", "サイド・ティルト範囲の下限", "侧边倾斜范围下限", "側邊傾斜範圍下限"),
    ("Side Tilt Range High", "Límite superior de inclinación lateral", "Limite superior da inclinação lateral", "Limite haute de pente des côtés", "Limite superiore inclinazione lati", "الحد الأعلى لنطاق إمالة الجوانب", "사이드 틸트 범위 상한", "サイド・ティルト範囲の上限", "侧边倾斜范围上限", "側邊傾斜範圍上限"),
    ("Side Tilt Loudness Mode", "Modo de sonoridad de inclinación lateral", "Modo de sonoridade da inclinação lateral", "Mode de sonie de la pente des côtés", "Modalità sonorità inclinazione lati", "وضع جهارة إمالة الجوانب", "사이드 틸트 라우드니스 모드", "サイド・ティルトのラウドネスモード", "侧边倾斜响度模式", "側邊傾斜響度模式"),
    ("Mid On/Off", "Encendido del medio", "Liga/desliga do centro", "Marche/arrêt du centre", "Accensione centro", "تشغيل/إيقاف الوسط", "미드 켜기/끄기", "ミッド オン/オフ", "中间开关", "中間開關"),
    ("Side On/Off", "Encendido lateral", "Liga/desliga lateral", "Marche/arrêt des côtés", "Accensione lati", "تشغيل/إيقاف الجوانب", "사이드 켜기/끄기", "サイド オン/オフ", "侧边开关", "側邊開關"),
    ("Mono Below On/Off", "Encendido de mono bajo", "Liga/desliga do mono abaixo", "Marche/arrêt du mono sous", "Accensione mono sotto", "تشغيل/إيقاف أحادي الجهير", "저역 모노 켜기/끄기", "低域モノラル オン/オフ", "低频单声道开关", "低頻單聲道開關"),
    ("Preprocess Input Gain", "Ganancia de entrada (preproceso)", "Ganho de entrada (pré-processamento)", "Gain d'entrée (pré-traitement)", "Guadagno di ingresso (pre-elaborazione)", "كسب الدخل (قبل المعالجة)", "입력 게인 (전처리)", "入力ゲイン（前処理）", "输入增益（预处理）", "輸入增益（前處理）"),
    ("Postprocess Output Gain", "Ganancia de salida (posproceso)", "Ganho de saída (pós-processamento)", "Gain de sortie (post-traitement)", "Guadagno di uscita (post-elaborazione)", "كسب الخرج (بعد المعالجة)", "출력 게인 (후처리)", "出力ゲイン（後処理）", "输出增益（后处理）", "輸出增益（後處理）"),
    # parameter value labels (tooltips) and the heads-up cells' values
    ("Off", "Desactivado", "Desligado", "Désactivé", "Disattivato", "إيقاف", "끔", "オフ", "关", "關"),
    ("On", "Activado", "Ligado", "Activé", "Attivato", "تشغيل", "켬", "オン", "开", "開"),
    ("Standard", "Estándar", "Padrão", "Standard", "Standard", "قياسي", "표준", "標準", "标准", "標準"),
    ("Natural", "Natural", "Natural", "Naturel", "Naturale", "طبيعي", "내추럴", "ナチュラル", "自然", "自然"),
    ("Shuffler A", "Shuffler A", "Shuffler A", "Shuffler A", "Shuffler A", "Shuffler A", "셔플러 A", "シャッフラー A", "Shuffler A", "Shuffler A"),
    ("Shuffler B", "Shuffler B", "Shuffler B", "Shuffler B", "Shuffler B", "Shuffler B", "셔플러 B", "シャッフラー B", "Shuffler B", "Shuffler B"),
    ("Shuffler C", "Shuffler C", "Shuffler C", "Shuffler C", "Shuffler C", "Shuffler C", "셔플러 C", "シャッフラー C", "Shuffler C", "Shuffler C"),
    ("M/S Blend", "Mezcla M/L", "Mistura M/S", "Mélange M/S", "Miscela M/S", "مزج M/S", "M/S 블렌드", "M/Sブレンド", "M/S 混合", "M/S 混合"),
    ("Left | Right", "Izquierda | Derecha", "Esquerda | Direita", "Gauche | Droite", "Sinistra | Destra", "يسار | يمين", "좌 | 우", "左 | 右", "左 | 右", "左 | 右"),
    ("Mid | Side", "Medio | Lateral", "Centro | Lateral", "Centre | Côtés", "Centro | Lati", "وسط | جوانب", "미드 | 사이드", "ミッド | サイド", "中间 | 侧边", "中間 | 側邊"),
    ("Right | Left", "Derecha | Izquierda", "Direita | Esquerda", "Droite | Gauche", "Destra | Sinistra", "يمين | يسار", "우 | 좌", "右 | 左", "右 | 左", "右 | 左"),
    ("Auto", "Automático", "Automático", "Automatique", "Automatico", "تلقائي", "자동", "自動", "自动", "自動"),
    ("Treble", "Agudos", "Agudos", "Aigus", "Acuti", "الحاد", "고음", "高域", "高音", "高音"),
    ("Bass", "Graves", "Graves", "Graves", "Bassi", "الجهير", "저음", "低域", "低音", "低音"),
    ("Left-Right", "Izquierda-Derecha", "Esquerda-Direita", "Gauche-Droite", "Sinistra-Destra", "يسار-يمين", "좌-우", "左-右", "左-右", "左-右"),
    ("Mid-Side", "Medio-Lateral", "Centro-Lateral", "Centre-Côtés", "Centro-Lati", "وسط-جوانب", "미드-사이드", "ミッド-サイド", "中间-侧边", "中間-側邊"),
    # toolbar and task button tooltips
    ("Undo", "Deshacer", "Desfazer", "Annuler", "Annulla", "تراجع", "실행 취소", "元に戻す", "撤销", "復原"),
    ("Redo", "Rehacer", "Refazer", "Rétablir", "Ripeti", "إعادة", "다시 실행", "やり直す", "重做", "重做"),
    ("Prev Preset", "Preset anterior", "Preset anterior", "Preset précédent", "Preset precedente", "الإعداد المسبق السابق", "이전 프리셋", "前のプリセット", "上一个预设", "上一個預設"),
    ("Presets", "Presets", "Presets", "Presets", "Preset", "الإعدادات المسبقة", "프리셋", "プリセット", "预设", "預設"),
    ("Next Preset", "Preset siguiente", "Próximo preset", "Preset suivant", "Preset successivo", "الإعداد المسبق التالي", "다음 프리셋", "次のプリセット", "下一个预设", "下一個預設"),
    ("Toggle A/B", "Alternar A/B", "Alternar A/B", "Basculer A/B", "Alterna A/B", "التبديل بين A وB", "A/B 전환", "A/B切り替え", "切换 A/B", "切換 A/B"),
    ("Copy A to B", "Copiar A en B", "Copiar A para B", "Copier A vers B", "Copia A su B", "نسخ A إلى B", "A를 B로 복사", "AをBにコピー", "将 A 复制到 B", "將 A 拷貝到 B"),
    ("Copy B to A", "Copiar B en A", "Copiar B para A", "Copier B vers A", "Copia B su A", "نسخ B إلى A", "B를 A로 복사", "BをAにコピー", "将 B 复制到 A", "將 B 拷貝到 A"),
    ("Preferences", "Preferencias", "Preferências", "Préférences", "Preferenze", "التفضيلات", "환경설정", "環境設定", "偏好设置", "偏好設定"),
    ("Diagnostics", "Diagnóstico", "Diagnóstico", "Diagnostic", "Diagnostica", "التشخيص", "진단", "診断", "诊断", "診斷"),
    ("Manual", "Manual", "Manual", "Manuel", "Manuale", "الدليل", "매뉴얼", "マニュアル", "手册", "手冊"),
    ("Language", "Idioma", "Idioma", "Langue", "Lingua", "اللغة", "언어", "言語", "语言", "語言"),
    ("Settings URL", "URL de ajustes", "URL das configurações", "URL des réglages", "URL delle impostazioni", "رابط الإعدادات", "설정 URL", "設定URL", "设置 URL", "設定 URL"),
    ("Zoom", "Zoom", "Zoom", "Zoom", "Zoom", "التكبير", "확대/축소", "ズーム", "缩放", "縮放"),
    ("MIDI Learn", "Aprendizaje MIDI", "Aprendizado MIDI", "Apprentissage MIDI", "Apprendimento MIDI", "تعلّم MIDI", "MIDI 학습", "MIDIラーン", "MIDI 学习", "MIDI 學習"),
    ("Advanced Controls", "Controles avanzados", "Controles avançados", "Commandes avancées", "Controlli avanzati", "عناصر التحكم المتقدمة", "고급 컨트롤", "詳細コントロール", "高级控件", "進階控制項"),
    ("Show Plugin Options", "Mostrar opciones del plugin", "Mostrar opções do plugin", "Afficher les options du plug-in", "Mostra opzioni del plugin", "عرض خيارات الإضافة", "플러그인 옵션 보기", "プラグインのオプションを表示", "显示插件选项", "顯示外掛選項"),
    ("Get Current Settings", "Obtener los ajustes actuales", "Obter as configurações atuais", "Obtenir les réglages actuels", "Ottieni le impostazioni correnti", "الحصول على الإعدادات الحالية", "현재 설정 가져오기", "現在の設定を取得", "获取当前设置", "取得目前設定"),
    ("Prerelease Version", "Versión preliminar", "Versão de pré-lançamento", "Version préliminaire", "Versione preliminare", "إصدار تجريبي", "사전 출시 버전", "プレリリース版", "预发布版本", "預先發行版本"),
    ("Dismiss", "Cerrar", "Fechar", "Fermer", "Chiudi", "إغلاق", "닫기", "閉じる", "关闭", "關閉"),
    # the editor menu
    ("Show in Plugin Manual", "Mostrar en el manual del plugin", "Mostrar no manual do plugin", "Afficher dans le manuel du plug-in", "Mostra nel manuale del plugin", "عرض في دليل الإضافة", "플러그인 매뉴얼에서 보기", "プラグインのマニュアルで表示", "在插件手册中查看", "在外掛手冊中檢視"),
    ("Reset to Factory Default Value", "Restablecer el valor de fábrica", "Restaurar o valor padrão de fábrica", "Rétablir la valeur d'usine", "Ripristina il valore di fabbrica", "إعادة التعيين إلى القيمة الافتراضية", "공장 기본값으로 재설정", "工場出荷時の値にリセット", "重置为出厂默认值", "重設為出廠預設值"),
    ("Lock When Switching Presets", "Bloquear al cambiar de preset", "Bloquear ao trocar de preset", "Verrouiller lors du changement de preset", "Blocca al cambio di preset", "قفل عند تبديل الإعدادات المسبقة", "프리셋 전환 시 잠금", "プリセット切り替え時にロック", "切换预设时锁定", "切換預設時鎖定"),
    ("Plugin Settings", "Ajustes del plugin", "Configurações do plugin", "Réglages du plug-in", "Impostazioni del plugin", "إعدادات الإضافة", "플러그인 설정", "プラグイン設定", "插件设置", "外掛設定"),
    ("Copy as URL to Clipboard", "Copiar como URL al portapapeles", "Copiar como URL para a área de transferência", "Copier comme URL dans le presse-papiers", "Copia come URL negli appunti", "نسخ كرابط URL إلى الحافظة", "URL로 클립보드에 복사", "URLとしてクリップボードにコピー", "以 URL 形式复制到剪贴板", "以 URL 形式拷貝到剪貼簿"),
    ("Paste From Clipboard", "Pegar desde el portapapeles", "Colar da área de transferência", "Coller depuis le presse-papiers", "Incolla dagli appunti", "لصق من الحافظة", "클립보드에서 붙여넣기", "クリップボードから貼り付け", "从剪贴板粘贴", "從剪貼簿貼上"),
    ("Reset All to Defaults", "Restablecer todo a los valores predeterminados", "Restaurar tudo para o padrão", "Tout rétablir par défaut", "Ripristina tutto ai valori predefiniti", "إعادة تعيين الكل إلى الافتراضي", "모두 기본값으로 재설정", "すべてデフォルトにリセット", "全部重置为默认值", "全部重設為預設值"),
    ("Reset to {} Preset", "Restablecer el preset {}", "Restaurar o preset {}", "Rétablir le preset {}", "Ripristina il preset {}", "إعادة التعيين إلى الإعداد المسبق {}", "{} 프리셋으로 재설정", "プリセット{}にリセット", "重置为预设{}", "重設為預設{}"),
    ("Update {} Preset", "Actualizar el preset {}", "Atualizar o preset {}", "Mettre à jour le preset {}", "Aggiorna il preset {}", "تحديث الإعداد المسبق {}", "{} 프리셋 업데이트", "プリセット{}を更新", "更新预设{}", "更新預設{}"),
    ("Create New Preset", "Crear un preset nuevo", "Criar novo preset", "Créer un nouveau preset", "Crea nuovo preset", "إنشاء إعداد مسبق جديد", "새 프리셋 만들기", "新規プリセットを作成", "新建预设", "新增預設"),
    ("General", "General", "Geral", "Général", "Generale", "عام", "일반", "一般", "常规", "一般"),
    ("Read {} Manual", "Leer el manual de {}", "Ler o manual do {}", "Lire le manuel de {}", "Leggi il manuale di {}", "قراءة دليل {}", "{} 매뉴얼 읽기", "{}のマニュアルを読む", "阅读 {} 手册", "閱讀 {} 手冊"),
    # the preferences menu
    ("Advanced Pane", "Panel avanzado", "Painel avançado", "Volet avancé", "Pannello avanzato", "اللوحة المتقدمة", "고급 패널", "詳細パネル", "高级面板", "進階面板"),
    ("Closed in New Instances", "Cerrado en nuevas instancias", "Fechado em novas instâncias", "Fermé dans les nouvelles instances", "Chiuso nelle nuove istanze", "مغلقة في النسخ الجديدة", "새 인스턴스에서 닫힘", "新しいインスタンスでは閉じる", "新实例中关闭", "新執行個體中關閉"),
    ("Open in New Instances", "Abierto en nuevas instancias", "Aberto em novas instâncias", "Ouvert dans les nouvelles instances", "Aperto nelle nuove istanze", "مفتوحة في النسخ الجديدة", "새 인스턴스에서 열림", "新しいインスタンスでは開く", "新实例中打开", "新執行個體中開啟"),
    ("Control Granularity", "Precisión de los controles", "Precisão dos controles", "Précision des commandes", "Precisione dei controlli", "دقة عناصر التحكم", "컨트롤 세밀도", "コントロールの細かさ", "控件精细度", "控制項精細度"),
    ("Coarse", "Gruesa", "Grossa", "Grossière", "Grossolana", "خشنة", "거칠게", "粗い", "粗略", "粗略"),
    ("Keyboard Focus", "Foco del teclado", "Foco do teclado", "Focus clavier", "Focus della tastiera", "تركيز لوحة المفاتيح", "키보드 포커스", "キーボードフォーカス", "键盘焦点", "鍵盤焦點"),
    ("Single-Click", "Un clic", "Clique simples", "Clic simple", "Clic singolo", "نقرة واحدة", "한 번 클릭", "シングルクリック", "单击", "按一下"),
    ("Double-Click", "Doble clic", "Clique duplo", "Double-clic", "Doppio clic", "نقرة مزدوجة", "더블 클릭", "ダブルクリック", "双击", "按兩下"),
    ("Dark Mode", "Modo oscuro", "Modo escuro", "Mode sombre", "Modalità scura", "الوضع الداكن", "다크 모드", "ダークモード", "深色模式", "深色模式"),
    ("Enable Dark Mode", "Activar el modo oscuro", "Ativar o modo escuro", "Activer le mode sombre", "Attiva la modalità scura", "تفعيل الوضع الداكن", "다크 모드 사용", "ダークモードを有効にする", "启用深色模式", "啟用深色模式"),
    ("Enable Metering", "Activar la medición", "Ativar a medição", "Activer la mesure", "Attiva la misurazione", "تفعيل القياس", "미터링 사용", "メーターを有効にする", "启用电平表", "啟用電平表"),
    ("Enable Scroll Input", "Activar la rueda del ratón", "Ativar a rolagem", "Activer la molette", "Attiva lo scorrimento", "تفعيل الإدخال بالتمرير", "스크롤 입력 사용", "スクロール入力を有効にする", "启用滚轮输入", "啟用滾輪輸入"),
    ("Enable Tooltips", "Activar la información sobre herramientas", "Ativar as dicas", "Activer les infobulles", "Attiva i suggerimenti", "تفعيل التلميحات", "툴팁 사용", "ツールチップを有効にする", "启用工具提示", "啟用工具提示"),
    ("Enable Hover Markers", "Activar las marcas al pasar el ratón", "Ativar os marcadores ao passar o mouse", "Activer les repères de survol", "Attiva gli indicatori al passaggio", "تفعيل علامات التمرير", "호버 마커 사용", "ホバーマーカーを有効にする", "启用悬停标记", "啟用懸停標記"),
    ("GPU Acceleration", "Aceleración por GPU", "Aceleração por GPU", "Accélération GPU", "Accelerazione GPU", "تسريع GPU", "GPU 가속", "GPUアクセラレーション", "GPU 加速", "GPU 加速"),
    ("Enabled", "Activada", "Ativada", "Activée", "Attivata", "مفعّل", "사용", "有効", "启用", "啟用"),
    ("Reduced", "Reducida", "Reduzida", "Réduite", "Ridotta", "مخفّض", "감소", "低減", "降低", "降低"),
    ("{} (Reopen to Update)", "{} (reabrir para aplicar)", "{} (reabra para aplicar)", "{} (rouvrir pour appliquer)", "{} (riapri per applicare)", "{} (أعد الفتح للتطبيق)", "{} (다시 열면 적용)", "{}（開き直すと反映）", "{}（重新打开后生效）", "{}（重新開啟後生效）"),
    ("Window Size", "Tamaño de ventana", "Tamanho da janela", "Taille de la fenêtre", "Dimensione della finestra", "حجم النافذة", "창 크기", "ウィンドウサイズ", "窗口大小", "視窗大小"),
    ("Small", "Pequeño", "Pequeno", "Petite", "Piccola", "صغير", "작게", "小", "小", "小"),
    ("Large", "Grande", "Grande", "Grande", "Grande", "كبير", "크게", "大", "大", "大"),
    ("Extra Large", "Muy grande", "Muito grande", "Très grande", "Molto grande", "كبير جدًا", "아주 크게", "特大", "特大", "特大"),
    ("XXL", "XXL", "XXL", "XXL", "XXL", "XXL", "XXL", "XXL", "XXL", "XXL"),
    ("Custom", "Personalizado", "Personalizado", "Personnalisée", "Personalizzata", "مخصص", "사용자 지정", "カスタム", "自定义", "自訂"),
    # the MIDI learn menu
    ("Pitch Bend", "Pitch bend", "Pitch bend", "Pitch bend", "Pitch bend", "ثني طبقة الصوت", "피치 벤드", "ピッチベンド", "弯音", "彎音"),
    ("Note {}", "Nota {}", "Nota {}", "Note {}", "Nota {}", "النغمة {}", "노트 {}", "ノート {}", "音符 {}", "音符 {}"),
    ("Clear All", "Borrar todo", "Limpar tudo", "Tout effacer", "Cancella tutto", "مسح الكل", "모두 지우기", "すべてクリア", "全部清除", "全部清除"),
    ("Mapped ({}) ", "Asignados ({}) ", "Mapeados ({}) ", "Assignés ({}) ", "Assegnati ({}) ", "المعيّنة ({}) ", "매핑됨 ({}) ", "割り当て済み ({}) ", "已映射 ({}) ", "已對應 ({}) "),
    ("MIDI Learn…", "Aprendizaje MIDI…", "Aprendizado MIDI…", "Apprentissage MIDI…", "Apprendimento MIDI…", "تعلّم MIDI…", "MIDI 학습…", "MIDIラーン…", "MIDI 学习…", "MIDI 學習…"),
    # the diagnostics popup (the copy for the clipboard stays in English, for support)
    ("{} Info", "Información de {}", "Informações do {}", "Infos {}", "Info {}", "معلومات {}", "{} 정보", "{} 情報", "{} 信息", "{} 資訊"),
    ("Architecture: ", "Arquitectura: ", "Arquitetura: ", "Architecture : ", "Architettura: ", "المعمارية: ", "아키텍처: ", "アーキテクチャ: ", "架构: ", "架構: "),
    ("Build: ", "Compilación: ", "Compilação: ", "Build : ", "Build: ", "البناء: ", "빌드: ", "ビルド: ", "构建: ", "組建: "),
    ("Channels: ", "Canales: ", "Canais: ", "Canaux : ", "Canali: ", "القنوات: ", "채널: ", "チャンネル: ", "声道: ", "聲道: "),
    ("DSP Usage: ", "Uso de DSP: ", "Uso de DSP: ", "Charge DSP : ", "Uso DSP: ", "استخدام DSP: ", "DSP 사용량: ", "DSP使用率: ", "DSP 占用: ", "DSP 使用率: "),
    ("GPU Usage: ", "Uso de GPU: ", "Uso de GPU: ", "Charge GPU : ", "Uso GPU: ", "استخدام GPU: ", "GPU 사용량: ", "GPU使用率: ", "GPU 占用: ", "GPU 使用率: "),
    ("Format: ", "Formato: ", "Formato: ", "Format : ", "Formato: ", "الصيغة: ", "포맷: ", "フォーマット: ", "格式: ", "格式: "),
    ("HiDPI: ", "HiDPI: ", "HiDPI: ", "HiDPI : ", "HiDPI: ", "HiDPI: ", "HiDPI: ", "HiDPI: ", "HiDPI: ", "HiDPI: "),
    ("Latency: ", "Latencia: ", "Latência: ", "Latence : ", "Latenza: ", "زمن الانتقال: ", "지연 시간: ", "レイテンシー: ", "延迟: ", "延遲: "),
    ("Max Buffer Size: ", "Tamaño máx. de búfer: ", "Tamanho máx. do buffer: ", "Taille max. du tampon : ", "Dimensione max. buffer: ", "أقصى حجم للمخزن المؤقت: ", "최대 버퍼 크기: ", "最大バッファサイズ: ", "最大缓冲区大小: ", "最大緩衝區大小: "),
    ("Version: ", "Versión: ", "Versão: ", "Version : ", "Versione: ", "الإصدار: ", "버전: ", "バージョン: ", "版本: ", "版本: "),
    ("Click to Copy to Clipboard", "Haz clic para copiar al portapapeles", "Clique para copiar para a área de transferência", "Cliquer pour copier dans le presse-papiers", "Fai clic per copiare negli appunti", "انقر للنسخ إلى الحافظة", "클릭하여 클립보드에 복사", "クリックしてクリップボードにコピー", "点击复制到剪贴板", "按一下以拷貝到剪貼簿"),
    ("Diagnostics copied to clipboard", "Diagnóstico copiado al portapapeles", "Diagnóstico copiado para a área de transferência", "Diagnostic copié dans le presse-papiers", "Diagnostica copiata negli appunti", "تم نسخ التشخيص إلى الحافظة", "진단 정보가 클립보드에 복사됨", "診断情報をコピーしました", "诊断信息已复制到剪贴板", "診斷資訊已拷貝到剪貼簿"),
    ("Loading...", "Cargando...", "Carregando...", "Chargement...", "Caricamento...", "جارٍ التحميل...", "불러오는 중...", "読み込み中...", "加载中...", "載入中..."),
    # the preset browser and its dialogs
    ("New Preset", "Preset nuevo", "Novo preset", "Nouveau preset", "Nuovo preset", "إعداد مسبق جديد", "새 프리셋", "新規プリセット", "新预设", "新預設"),
    ("Make Default", "Establecer como predeterminado", "Definir como padrão", "Définir par défaut", "Imposta come predefinito", "تعيين كافتراضي", "기본값으로 설정", "デフォルトに設定", "设为默认", "設為預設"),
    ("Save", "Guardar", "Salvar", "Enregistrer", "Salva", "حفظ", "저장", "保存", "保存", "儲存"),
    ("Cancel", "Cancelar", "Cancelar", "Annuler", "Annulla", "إلغاء", "취소", "キャンセル", "取消", "取消"),
    ("Preset name is required", "El preset necesita un nombre", "O preset precisa de um nome", "Le preset doit avoir un nom", "Il preset deve avere un nome", "يجب إدخال اسم للإعداد المسبق", "프리셋 이름을 입력하세요", "プリセット名を入力してください", "请输入预设名称", "請輸入預設名稱"),
    ("Update {}", "Actualizar {}", "Atualizar {}", "Mettre à jour {}", "Aggiorna {}", "تحديث {}", "{} 업데이트", "{}を更新", "更新{}", "更新{}"),
    ("Edit {}", "Editar {}", "Editar {}", "Modifier {}", "Modifica {}", "تعديل {}", "{} 편집", "{}を編集", "编辑{}", "編輯{}"),
    ("Delete {}?", "¿Eliminar {}?", "Excluir {}?", "Supprimer {} ?", "Eliminare {}?", "حذف {}؟", "{}을(를) 삭제할까요?", "{}を削除しますか？", "删除{}？", "刪除{}？"),
    ("Replace {}?", "¿Reemplazar {}?", "Substituir {}?", "Remplacer {} ?", "Sostituire {}?", "استبدال {}؟", "{}을(를) 바꿀까요?", "{}を置き換えますか？", "替换{}？", "取代{}？"),
    ("Edit", "Editar", "Editar", "Modifier", "Modifica", "تعديل", "편집", "編集", "编辑", "編輯"),
    ("Update", "Actualizar", "Atualizar", "Mettre à jour", "Aggiorna", "تحديث", "업데이트", "更新", "更新", "更新"),
    ("Delete", "Eliminar", "Excluir", "Supprimer", "Elimina", "حذف", "삭제", "削除", "删除", "刪除"),
    ("Replace", "Reemplazar", "Substituir", "Remplacer", "Sostituisci", "استبدال", "바꾸기", "置き換え", "替换", "取代"),
    ("None", "Ninguno", "Nenhum", "Aucun", "Nessuno", "لا شيء", "없음", "なし", "无", "無"),
    ("Only user presets can be updated.", "Solo se pueden actualizar los presets de usuario.", "Só os presets do usuário podem ser atualizados.", "Seuls les presets utilisateur peuvent être mis à jour.", "Si possono aggiornare solo i preset utente.", "لا يمكن تحديث إلا الإعدادات المسبقة للمستخدم.", "사용자 프리셋만 업데이트할 수 있습니다.", "更新できるのはユーザープリセットだけです。", "只能更新用户预设。", "只能更新使用者預設。"),
    ("Only user presets can be edited.", "Solo se pueden editar los presets de usuario.", "Só os presets do usuário podem ser editados.", "Seuls les presets utilisateur peuvent être modifiés.", "Si possono modificare solo i preset utente.", "لا يمكن تعديل إلا الإعدادات المسبقة للمستخدم.", "사용자 프리셋만 편집할 수 있습니다.", "編集できるのはユーザープリセットだけです。", "只能编辑用户预设。", "只能編輯使用者預設。"),
    ("Only user presets can be deleted.", "Solo se pueden eliminar los presets de usuario.", "Só os presets do usuário podem ser excluídos.", "Seuls les presets utilisateur peuvent être supprimés.", "Si possono eliminare solo i preset utente.", "لا يمكن حذف إلا الإعدادات المسبقة للمستخدم.", "사용자 프리셋만 삭제할 수 있습니다.", "削除できるのはユーザープリセットだけです。", "只能删除用户预设。", "只能刪除使用者預設。"),
    ("The presets could not be changed.", "No se pudieron cambiar los presets.", "Não foi possível alterar os presets.", "Les presets n'ont pas pu être modifiés.", "Non è stato possibile modificare i preset.", "تعذّر تغيير الإعدادات المسبقة.", "프리셋을 변경할 수 없습니다.", "プリセットを変更できませんでした。", "无法更改预设。", "無法變更預設。"),
    ("Preset Name", "Nombre del preset", "Nome do preset", "Nom du preset", "Nome del preset", "اسم الإعداد المسبق", "프리셋 이름", "プリセット名", "预设名称", "預設名稱"),
    ("Notes", "Notas", "Notas", "Notes", "Note", "ملاحظات", "메모", "メモ", "备注", "備註"),
    ("Preset URL", "URL del preset", "URL do preset", "URL du preset", "URL del preset", "رابط الإعداد المسبق", "프리셋 URL", "プリセットURL", "预设 URL", "預設 URL"),
    ("Optional", "Opcional", "Opcional", "Facultatif", "Facoltativo", "اختياري", "선택 사항", "任意", "可选", "選填"),
    ("Copy and paste this URL into any\n{} to instantly set all controls to this preset. ",
     "Copia y pega esta URL en cualquier\n{} para llevar al instante todos los controles a este preset. ",
     "Copie e cole esta URL em qualquer\n{} para levar na hora todos os controles a este preset. ",
     "Copiez et collez cette URL dans n'importe quel\n{} pour régler aussitôt toutes les commandes sur ce preset. ",
     "Copia e incolla questo URL in qualsiasi\n{} per portare subito tutti i controlli su questo preset. ",
     "انسخ هذا الرابط والصقه في أي\n{} لضبط جميع عناصر التحكم فورًا على هذا الإعداد المسبق. ",
     "이 URL을 복사해 아무\n{}에나 붙여넣으면 모든 컨트롤이 즉시 이 프리셋으로 설정됩니다. ",
     "このURLをコピーして任意の\n{}に貼り付けると、すべてのコントロールがすぐにこのプリセットになります。",
     "复制此 URL 并粘贴到任意\n{} 中，即可将所有控件立即设为此预设。",
     "拷貝此 URL 並貼到任一\n{} 中，即可將所有控制項立即設為此預設。"),
    # the text fields' menu
    ("Cut", "Cortar", "Recortar", "Couper", "Taglia", "قص", "잘라내기", "切り取り", "剪切", "剪下"),
    ("Copy", "Copiar", "Copiar", "Copier", "Copia", "نسخ", "복사", "コピー", "复制", "拷貝"),
    ("Paste", "Pegar", "Colar", "Coller", "Incolla", "لصق", "붙여넣기", "貼り付け", "粘贴", "貼上"),
    ("Select All", "Seleccionar todo", "Selecionar tudo", "Tout sélectionner", "Seleziona tutto", "تحديد الكل", "모두 선택", "すべてを選択", "全选", "全選"),
])


def check():
    """Every translation is there, not empty, and keeps the key's "{}" parts."""
    for table in (ARTWORK, TEXTS):
        for english, texts in table.items():
            for language in LANGUAGES:
                text = texts.get(language, "")
                if not text.strip():
                    raise SystemExit(f"translations.py: {english!r} has no {language} text")
                if text.count("{}") != english.count("{}"):
                    raise SystemExit(f"translations.py: {english!r} in {language} does not keep its {{}} parts")
