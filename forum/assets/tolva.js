/* Tolva 토론 공통 스크립트 v3 */
document.documentElement.setAttribute('data-tolva-script', '3');

/* 검색: 빈 검색어는 보내지 않는다 */
function searchSubmitForm(form) {
  var value = form.searchValue.value.replace(/^\s+|\s+$/g, '');
  if (value.length === 0) {
    form.searchValue.value = '';
    form.searchValue.placeholder = '검색어를 입력하세요';
    form.searchValue.focus();
    return false;
  }
  form.searchValue.value = value;
  return true;
}

/* 쪽 이동: 목록의 쪽 양식(pageForm)에 쪽 번호를 넣어 보낸다 */
function goPage(pageNo) {
  var n = parseInt(pageNo, 10);
  var form = document.forms.pageForm;
  if (!form || !(n > 0)) {
    return false;
  }
  form.pageNo.value = n;
  form.submit();
  return false;
}

/* 머리의 로그인 정보: 토론 서버에 읽는 사람의 쿠키로 묻는다 */
function loadMemberState() {
  var box = document.getElementById('memberState');
  if (!box) {
    return;
  }
  var xhr = new XMLHttpRequest();
  xhr.open('GET', '/gaia/do/debate/memberState', true);
  xhr.withCredentials = true;
  xhr.onload = function () {
    var state = null;
    try {
      state = JSON.parse(xhr.responseText);
    } catch (e) {
      state = null;
    }
    if (xhr.status !== 200 || !state) {
      box.setAttribute('data-state', 'error');
      return;
    }
    box.textContent = state.login ? state.name + '님' : state.name;
    box.setAttribute('data-state', state.login ? 'member' : 'guest');
  };
  xhr.onerror = function () {
    box.setAttribute('data-state', 'error');
  };
  xhr.send(null);
}

if (document.readyState === 'loading') {
  document.addEventListener('DOMContentLoaded', loadMemberState);
} else {
  loadMemberState();
}
